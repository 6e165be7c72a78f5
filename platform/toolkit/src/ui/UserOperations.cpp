/*
 * Carries out scripted user operations on the dialog model and writes each one to the scripts
 * transcript. For every kind except Run, performOperation lets prepare find the component inside
 * withDialog. There prepare checks the component, changes its state through apply and copies out
 * the action bound to the operation's slot. The transcript line with the outcome is written next.
 * Only a Done operation then runs that action through runAction, after withDialog has returned.
 * Run operations skip the dialog and call their body instead.
 */
#include "ui/UserOperations.h"

#include <algorithm>
#include <exception>
#include <optional>

#include "ui/UiText.h"

namespace protk::ui {

namespace {

// Fixed facts of one operation kind: the name used in transcript lines, the component kind it must
// target, and the action slot it fires, or none when the operation only changes state.
struct OperationTraits {
    const char* name;
    UiComponentKind componentKind;
    std::optional<UiActionSlot> slot;
};

// Both spin kinds share the name "spin", so the transcript tells them apart only by the number
// printed.
OperationTraits traits(Operation::Kind kind)
{
    using K = Operation::Kind;
    using C = UiComponentKind;
    using S = UiActionSlot;
    switch (kind) {
    case K::Toggle: return {"toggle", C::Checkbutton, S::Activate};
    case K::Press: return {"press", C::Pushbutton, S::Activate};
    case K::Type: return {"type", C::Inputpanel, std::nullopt};
    case K::FocusOut: return {"focusOut", C::Inputpanel, S::Focusout};
    case K::Enter: return {"enter", C::Inputpanel, S::Activate};
    case K::Slide: return {"slide", C::Slider, S::Update};
    case K::SpinInteger: return {"spin", C::Spinbox, S::Update};
    case K::SpinDouble: return {"spin", C::Spinbox, S::Update};
    case K::Choose: return {"choose", C::Optionmenu, S::Select};
    case K::ActivateCells: return {"activateCells", C::Table, S::Activate};
    case K::Close: return {"close", C::Dialog, S::Close};
    case K::Arm: return {"arm", C::Drawingarea, S::Lbuttonarm};
    case K::Disarm: return {"disarm", C::Drawingarea, S::Lbuttondisarm};
    case K::Move: return {"move", C::Drawingarea, S::Move};
    case K::DoubleClick: return {"doubleClick", C::Drawingarea, S::Lbuttondblclk};
    case K::Resize: return {"resize", C::Drawingarea, S::Resize};
    // Run has no entry of its own and falls through to the values below: it targets the dialog and
    // fires no slot.
    case K::Run: break;
    }
    return {"run", C::Dialog, std::nullopt};
}

// max is applied before min, so when min exceeds max the value ends at min; e.g. value 5, min 8,
// max 3 gives 3, then 8. An absent bound is not applied.
template <class T>
T clamped(T value, const std::optional<T>& min, const std::optional<T>& max)
{
    if (max && value > *max) value = *max;
    if (min && value < *min) value = *min;
    return value;
}

// Row and column are checked separately: the row name must be in tableRows and some column must
// carry the column name.
bool hasCell(const Component& table, const std::pair<std::string, std::string>& cell)
{
    const auto& rows = table.tableRows;
    const auto& columns = table.tableColumns;
    return std::find(rows.begin(), rows.end(), cell.first) != rows.end() &&
           std::any_of(columns.begin(), columns.end(),
                       [&](const TableColumn& column) { return column.name == cell.second; });
}

// What the user's operation changes in the component; false when the
// component cannot take the value (Outcome::Invalid).
bool apply(const Operation& operation, Component& state)
{
    using K = Operation::Kind;
    switch (operation.kind) {
    case K::Toggle: state.checked = !state.checked; return true;
    case K::Type: {
        std::wstring text = operation.text;
        // Text beyond maxLength is cut before the range check, so "12345" with maxLength 3 is
        // checked as 123; a maxLength of 0 or less means no limit.
        if (state.maxLength > 0 && text.size() > static_cast<std::size_t>(state.maxLength)) {
            text.resize(static_cast<std::size_t>(state.maxLength));
        }
        // The field does not let a number outside its range stand.
        if (state.inputType == PRO_UI_INPUT_DOUBLE && (state.numberMin || state.numberMax)) {
            // Text that does not parse as a number is stored as typed. Only an out-of-range number
            // is rewritten: "12" with numberMax 10 is stored as the text of 10, while an in-range
            // number keeps the user's spelling.
            if (const std::optional<double> number = parseNumber(text)) {
                const double kept = clamped(*number, state.numberMin, state.numberMax);
                if (kept != *number) text = formatNumberWide(kept);
            }
        }
        state.text = text;
        return true;
    }
    case K::Slide:
        // Unlike the spin kinds, Slide takes the integer whatever the input type.
        state.integer = clamped(operation.integer, state.integerMin, state.integerMax);
        return true;
    case K::SpinInteger:
        // A spinbox of doubles refuses an integer spin, and the double case below refuses the
        // reverse; both return Invalid without touching the state.
        if (state.inputType == PRO_UI_INPUT_DOUBLE) return false;
        state.integer = clamped(operation.integer, state.integerMin, state.integerMax);
        return true;
    case K::SpinDouble:
        if (state.inputType != PRO_UI_INPUT_DOUBLE) return false;
        state.number = clamped(operation.number, state.numberMin, state.numberMax);
        return true;
    case K::Choose:
        if (std::find(state.names.begin(), state.names.end(), operation.option) == state.names.end())
            return false;
        // Choosing replaces the whole selection with the single option.
        state.selected = {operation.option};
        return true;
    case K::ActivateCells:
        // An empty list, or any cell missing from the table, refuses all cells; the check runs
        // before selectedCells changes, so a refusal leaves it as it was.
        if (operation.cells.empty()) return false;
        for (const auto& cell : operation.cells) {
            if (!hasCell(state, cell)) return false;
        }
        state.selectedCells = operation.cells;
        return true;
    case K::Arm:
    case K::Disarm:
    case K::Move:
    case K::DoubleClick: state.cursor = operation.point; return true;
    case K::Resize:
        // Zero sizes are accepted; only negative ones are refused.
        if (operation.point.x < 0 || operation.point.y < 0) return false;
        state.width = operation.point.x;
        state.height = operation.point.y;
        return true;
    case K::Press:
    case K::FocusOut:
    case K::Enter:
    case K::Close:
    case K::Run: return true;
    }
    return true;
}

// Finds the component, refuses what a user could not do, applies the
// operation and picks the action to run.
Outcome prepare(UiDialog& dialog, const Operation& operation, const OperationTraits& traits,
                UiActionBinding& binding)
{
    // Close targets the dialog itself, looked up under the dialog's own name, so
    // operation.component is ignored for it.
    UiComponent* component =
        dialog.lookup(operation.kind == Operation::Kind::Close ? dialog.name() : operation.component);
    if (!component) return Outcome::NotFound;
    if (component->kind != traits.componentKind) return Outcome::WrongKind;
    // A forced operation skips only the enabled and shown checks; the kind and value checks still
    // apply.
    if (!operation.forced) {
        if (!component->state.enabled) return Outcome::Disabled;
        if (!dialog.shown(*component)) return Outcome::Hidden;
    }
    // A failed apply leaves binding untouched, so no action runs.
    if (!apply(operation, component->state)) return Outcome::Invalid;
    // Without tracking the area does not report the pointer's moves.
    const bool reported = operation.kind != Operation::Kind::Move || component->state.tracking;
    // Type has no slot, and a Move on an area without tracking is not reported. In both cases the
    // binding stays empty and runAction later does nothing, while the state change still stands.
    if (traits.slot && reported) binding = component->action(*traits.slot);
    return Outcome::Done;
}

}  // namespace

const char* outcomeName(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Done: return "done";
    case Outcome::Disabled: return "refused, disabled";
    case Outcome::Hidden: return "refused, hidden";
    case Outcome::NotFound: return "not found";
    case Outcome::WrongKind: return "wrong kind";
    case Outcome::Invalid: return "invalid";
    case Outcome::Threw: return "threw";
    }
    // Reached only for a value outside the listed outcomes.
    return "";
}

std::string describeOperation(const std::string& dialog, const Operation& operation)
{
    using K = Operation::Kind;
    std::string line = std::string(traits(operation.kind).name) + "(" + dialog;
    // Close and Run name no component, e.g. "close(SettingsDialog)"; every other kind adds its
    // component.
    if (operation.kind != K::Close && operation.kind != K::Run) line += ", " + operation.component;
    switch (operation.kind) {
    case K::Type: line += ", " + quoted(operation.text); break;
    case K::Slide:
    case K::SpinInteger: line += ", " + std::to_string(operation.integer); break;
    case K::SpinDouble: line += ", " + formatNumber(operation.number); break;
    case K::Choose: line += ", " + operation.option; break;
    case K::ActivateCells:
        for (const auto& [row, column] : operation.cells) line += ", " + row + "/" + column;
        break;
    case K::Arm:
    case K::Disarm:
    case K::Move:
    case K::DoubleClick:
    case K::Resize:
        line += ", " + std::to_string(operation.point.x) + ", " + std::to_string(operation.point.y);
        break;
    default: break;
    }
    // A forced operation ends in " forced", e.g. "toggle(D, Box) forced".
    return line + ")" + (operation.forced ? " forced" : "");
}

bool runAction(UiModel& model, const std::string& dialog, const std::string& component,
               const UiActionBinding& binding, const std::string& what)
{
    // An empty binding counts as success and writes no transcript line.
    if (!binding.action) return true;
    try {
        binding.action(dialog.c_str(), component.c_str(), binding.appdata);
        return true;
    } catch (const std::exception& error) {
        model.scripts().record(what + ": the action threw: " + error.what());
    } catch (...) {
        model.scripts().record(what + ": the action threw");
    }
    return false;
}

Outcome performOperation(UiModel& model, const std::string& dialog, const Operation& operation)
{
    const std::string line = describeOperation(dialog, operation);
    // Run is recorded before its body runs, so a throwing body leaves two lines: the call and the
    // one with the error. A Run without a body still counts as Done.
    if (operation.kind == Operation::Kind::Run) {
        model.scripts().record(line);
        try {
            if (operation.body) operation.body();
            return Outcome::Done;
        } catch (const std::exception& error) {
            model.scripts().record(line + ": threw: " + error.what());
        } catch (...) {
            model.scripts().record(line + ": threw");
        }
        return Outcome::Threw;
    }
    const OperationTraits operationTraits = traits(operation.kind);
    UiActionBinding binding;
    Outcome outcome = Outcome::NotFound;
    // An unknown dialog keeps the NotFound outcome without entering withDialog.
    if (model.hasDialog(dialog)) {
        try {
            outcome = model.withDialog(
                dialog, [&](UiDialog& found) { return prepare(found, operation, operationTraits, binding); });
        } catch (const HostError&) {
            outcome = Outcome::NotFound;  // destroyed in between
        }
    }
    // The outcome is recorded before the action runs, so any lines written during the action
    // follow it.
    model.scripts().record(line + ": " + outcomeName(outcome));
    if (outcome != Outcome::Done) return outcome;
    // Matches the name prepare looked up, so a Close action receives the dialog's name as its
    // component.
    const std::string component = operation.kind == Operation::Kind::Close ? dialog : operation.component;
    return runAction(model, dialog, component, binding, line) ? Outcome::Done : Outcome::Threw;
}

}  // namespace protk::ui
