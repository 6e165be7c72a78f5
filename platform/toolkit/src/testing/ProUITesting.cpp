/*
 * Builds scripted user operations for the simulated UI and reads its state back for tests. The
 * builders fill one Operation with a kind, a target component name and at most one payload field.
 * queue hands a list to a dialog's script, which the modal loop drains in order, while perform
 * runs a single operation at once. The readers list dialogs, snapshot a component, dump a dialog
 * as text, render a drawing area as SVG and count allocations, each through hookValue with an
 * empty result of its type next to the body.
 */
#include "protk_testing/ProUITesting.h"

#include "call/HostCall.h"
#include "ui/UiCall.h"
#include "ui/UiDump.h"
#include "ui/UiPicture.h"
#include "ui/UiText.h"
#include "ui/UserOperations.h"

namespace protk::ui {

namespace {

// Sets only the kind and the target; the payload fields keep the Operation defaults until a
// builder fills the one its kind needs.
Operation operation(Operation::Kind kind, std::string component)
{
    Operation made;
    made.kind = kind;
    made.component = std::move(component);
    return made;
}

// Pointer operations carry their coordinates in point.
Operation pointerOperation(Operation::Kind kind, std::string area, int x, int y)
{
    Operation made = operation(kind, std::move(area));
    made.point = ProUIPoint{x, y};
    return made;
}

// Formats x, y, width and height in that order: {2, 3, 40, 10} gives "2, 3, 40, 10".
std::string rectText(const ProUIRectangle& rect)
{
    return std::to_string(rect.x) + ", " + std::to_string(rect.y) + ", " + std::to_string(rect.width) + ", " +
           std::to_string(rect.height);
}

}  // namespace

Operation toggle(std::string checkbutton)
{
    return operation(Operation::Kind::Toggle, std::move(checkbutton));
}

Operation press(std::string pushbutton)
{
    return operation(Operation::Kind::Press, std::move(pushbutton));
}

Operation type(std::string inputpanel, std::wstring text)
{
    Operation made = operation(Operation::Kind::Type, std::move(inputpanel));
    made.text = std::move(text);
    return made;
}

Operation focusOut(std::string inputpanel)
{
    return operation(Operation::Kind::FocusOut, std::move(inputpanel));
}

Operation enter(std::string inputpanel)
{
    return operation(Operation::Kind::Enter, std::move(inputpanel));
}

Operation slide(std::string slider, int value)
{
    Operation made = operation(Operation::Kind::Slide, std::move(slider));
    made.integer = value;
    return made;
}

Operation spin(std::string spinbox, int value)
{
    Operation made = operation(Operation::Kind::SpinInteger, std::move(spinbox));
    made.integer = value;
    return made;
}

Operation spin(std::string spinbox, double value)
{
    Operation made = operation(Operation::Kind::SpinDouble, std::move(spinbox));
    made.number = value;
    return made;
}

Operation choose(std::string menu, std::string option)
{
    Operation made = operation(Operation::Kind::Choose, std::move(menu));
    made.option = std::move(option);
    return made;
}

Operation activateCells(std::string table, std::vector<std::pair<std::string, std::string>> cells)
{
    Operation made = operation(Operation::Kind::ActivateCells, std::move(table));
    made.cells = std::move(cells);
    return made;
}

// Close names no component; it acts on the dialog the operation is queued for.
Operation close()
{
    return operation(Operation::Kind::Close, "");
}

Operation arm(std::string area, int x, int y)
{
    return pointerOperation(Operation::Kind::Arm, std::move(area), x, y);
}

Operation disarm(std::string area, int x, int y)
{
    return pointerOperation(Operation::Kind::Disarm, std::move(area), x, y);
}

Operation move(std::string area, int x, int y)
{
    return pointerOperation(Operation::Kind::Move, std::move(area), x, y);
}

Operation doubleClick(std::string area, int x, int y)
{
    return pointerOperation(Operation::Kind::DoubleClick, std::move(area), x, y);
}

// Reuses point for the new size, so resize("area", 200, 100) stores point {200, 100} as the width
// and height.
Operation resize(std::string area, int width, int height)
{
    return pointerOperation(Operation::Kind::Resize, std::move(area), width, height);
}

// The body is any callable, run in place of a user action, again with no target component.
Operation run(std::function<void()> body)
{
    Operation made = operation(Operation::Kind::Run, "");
    made.body = std::move(body);
    return made;
}

// Takes a copy, sets its forced flag and returns it, so other builders can be wrapped, as in
// forced(press("ok")).
Operation forced(Operation operation)
{
    operation.forced = true;
    return operation;
}

// The operations are moved into the dialog's script and keep their order.
void queue(const std::string& dialog, std::vector<Operation> operations)
{
    hookCall([&] { ui().scripts().queue(dialog, std::move(operations)); });
}

void onDialogShown(std::function<void(const std::string& dialog)> observer)
{
    hookCall([&] { ui().scripts().setShownObserver(std::move(observer)); });
}

std::size_t pending(const std::string& dialog)
{
    return hookValue(std::size_t{0}, [&] { return ui().scripts().pending(dialog); });
}

// Runs the operation now instead of through the script; Outcome::Threw is the value given to
// hookValue beside the body.
Outcome perform(const std::string& dialog, const Operation& operation)
{
    return hookValue(Outcome::Threw, [&] { return performOperation(ui(), dialog, operation); });
}

std::vector<std::string> operationLog()
{
    return hookValue(std::vector<std::string>{}, [] { return ui().scripts().transcript(); });
}

std::string describe(const DrawCall& call)
{
    // Only the shape and String records get this colour suffix; the setter records show their
    // value instead.
    const std::string color = " color=" + std::to_string(call.color);
    switch (call.kind) {
    case DrawCall::Kind::Clear: return "Clear";
    case DrawCall::Kind::Background: return "Background(" + std::to_string(call.value) + ")";
    case DrawCall::Kind::Foreground: return "Foreground(" + std::to_string(call.value) + ")";
    case DrawCall::Kind::FontStyle: return "FontStyle(" + std::to_string(call.value) + ")";
    case DrawCall::Kind::RectDraw: return "RectDraw(" + rectText(call.rect) + ")" + color;
    case DrawCall::Kind::RectFill: return "RectFill(" + rectText(call.rect) + ")" + color;
    case DrawCall::Kind::EllipseDraw: return "EllipseDraw(" + rectText(call.rect) + ")" + color;
    case DrawCall::Kind::EllipseFill: return "EllipseFill(" + rectText(call.rect) + ")" + color;
    // For example, a String at (4, 8) in colour 2 with font 1 reads String(4, 8, <quoted text>)
    // color=2 font=1.
    case DrawCall::Kind::String:
        return "String(" + std::to_string(call.point.x) + ", " + std::to_string(call.point.y) + ", " +
               quoted(call.text) + ")" + color + " font=" + std::to_string(call.fontStyle);
    }
    // Reached only for a kind outside the listed cases, and gives an empty description.
    return "";
}

std::vector<std::string> dialogs()
{
    return hookValue(std::vector<std::string>{}, [] { return ui().dialogNames(); });
}

bool exists(const std::string& dialog)
{
    return hookValue(false, [&] { return ui().hasDialog(dialog); });
}

std::optional<Component> component(const std::string& dialog, const std::string& component)
{
    return hookValue(std::optional<Component>{}, [&]() -> std::optional<Component> {
        // A missing dialog gives nullopt here instead of reaching withDialog.
        if (!ui().hasDialog(dialog)) return std::nullopt;
        return ui().withDialog(dialog, [&](UiDialog& found) -> std::optional<Component> {
            const UiComponent* match = found.lookup(component);
            if (!match) return std::nullopt;
            Component state = match->snapshot();
            // The shown flag comes from the dialog, not from the component's own snapshot.
            state.shown = found.shown(*match);
            return state;
        });
    });
}

std::string dump(const std::string& dialog)
{
    return hookValue(std::string{}, [&]() -> std::string {
        if (!ui().hasDialog(dialog)) return "";
        return ui().withDialog(dialog, [](UiDialog& found) { return dumpDialog(found); });
    });
}

std::string svg(const std::string& dialog, const std::string& area)
{
    // Called outside hookValue because component() wraps its own body.
    const std::optional<Component> found = component(dialog, area);
    // Anything other than a drawing area, including a missing component, gives an empty string.
    // The kind is compared by its name.
    if (!found || found->kind != uiComponentKindName(UiComponentKind::Drawingarea)) return "";
    return hookValue(std::string{}, [&] { return pictureSvg(*found); });
}

Allocations allocations()
{
    return hookValue(Allocations{}, [] { return ui().allocations().counts(); });
}

}  // namespace protk::ui
