// Hooks of the headless host's dialog toolkit for tests and the host
// program: what the user does (scripts run by the modal loops), what the
// dialogs show (component states, a text dump, the drawing areas' calls and
// an SVG picture of them) and the host allocations the add-in still holds.
// Not part of the TOOLKIT. ProTestReset forgets every dialog, script and
// count. Like the dialogs, these belong to the host's user-interface thread.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "protk/ProUI.h"

namespace protk::ui {

// One thing the user does in a dialog; made by the functions below. A user
// operation runs the component's action (when one is set) exactly as the
// host would. On a disabled or hidden component (or one in a hidden layout)
// it is refused, unless forced.
struct Operation {
    enum class Kind {
        Toggle,
        Press,
        Type,
        FocusOut,
        Enter,
        Slide,
        SpinInteger,
        SpinDouble,
        Choose,
        ActivateCells,
        Close,
        Arm,
        Disarm,
        Move,
        DoubleClick,
        Resize,
        Run
    };

    Kind kind = Kind::Run;
    std::string component;
    std::string option;  // Choose
    std::wstring text;   // Type
    int integer = 0;
    double number = 0.0;
    ProUIPoint point{};  // Resize: the new width and height
    std::vector<std::pair<std::string, std::string>> cells;
    std::function<void()> body;
    bool forced = false;
};

// Flips a check button, then its activate action.
PROTK_API Operation toggle(std::string checkbutton);
// A push button's activate action.
PROTK_API Operation press(std::string pushbutton);
// Replaces an input panel's text as the user types it (cut to its maximum
// length; a number typed into a double panel with a range is brought into
// the range). Runs no action: the user has not left the field yet.
PROTK_API Operation type(std::string inputpanel, std::wstring text);
// The user leaves the field: the focus-out action.
PROTK_API Operation focusOut(std::string inputpanel);
// The user presses Enter in the field: the activate action.
PROTK_API Operation enter(std::string inputpanel);
// Moves a slider to the value (kept in its range), then the update action.
PROTK_API Operation slide(std::string slider, int value);
// Sets a spin box to the value (kept in its range), then the update action.
PROTK_API Operation spin(std::string spinbox, int value);
PROTK_API Operation spin(std::string spinbox, double value);
// Chooses the option of that name, then the select action; an unknown name
// is refused.
PROTK_API Operation choose(std::string menu, std::string option);
// Selects the cells, given as (row name, column name), in that order, then
// runs the table's activate action once; an unknown row or column is
// refused.
PROTK_API Operation activateCells(std::string table, std::vector<std::pair<std::string, std::string>> cells);
// Closes the dialog's window: its close action.
PROTK_API Operation close();
// The left button pressed, released and double-clicked at a point of a
// drawing area, and the pointer moved there (the move action runs only
// with tracking). Each first moves the pointer to the point.
PROTK_API Operation arm(std::string area, int x, int y);
PROTK_API Operation disarm(std::string area, int x, int y);
PROTK_API Operation move(std::string area, int x, int y);
PROTK_API Operation doubleClick(std::string area, int x, int y);
// The area's new size, then its resize action.
PROTK_API Operation resize(std::string area, int width, int height);
// Test code run inside the loop between two user operations, to look at
// the dialog while it is shown.
PROTK_API Operation run(std::function<void()> body);
// The same operation, done even on a disabled or hidden component.
PROTK_API Operation forced(Operation operation);

enum class Outcome {
    Done,       // done; the action (if any) has run
    Disabled,   // refused: the component is disabled
    Hidden,     // refused: the component or a layout around it is hidden
    NotFound,   // no such dialog or component
    WrongKind,  // the component does not take this operation
    Invalid,    // an unknown option or cell, a value of the wrong type
    Threw       // done, but the action (or a Run body) let an exception out
};
PROTK_API const char* outcomeName(Outcome outcome);

// Appends operations to the dialog's script. ProUIDialogActivate of that
// dialog takes them one by one until an action exits the dialog; what is
// left stays queued for its next loop. Queue before the dialog is shown, or
// from inside another dialog's action.
PROTK_API void queue(const std::string& dialog, std::vector<Operation> operations);
// Called with the dialog's name each time a modal loop shows a dialog
// (before its first operation); null: nobody. The reset forgets it.
PROTK_API void onDialogShown(std::function<void(const std::string& dialog)> observer);
// Operations still queued for the dialog.
PROTK_API std::size_t pending(const std::string& dialog);
// Does one operation on the dialog now (outside its loop, or from a Run
// step inside it).
PROTK_API Outcome perform(const std::string& dialog, const Operation& operation);

// One line per user operation and its outcome, and per loop that ended
// without an exit: "press(SettingsDialog, Close): done",
// "loop SettingsDialog: nothing left to do and no exit".
PROTK_API std::vector<std::string> operationLog();

// A draw call of a drawing area; shapes and strings carry the foreground
// colour and font style that held when they were drawn.
struct DrawCall {
    enum class Kind {
        Clear,
        Background,
        Foreground,
        FontStyle,
        RectDraw,
        RectFill,
        EllipseDraw,
        EllipseFill,
        String
    };

    Kind kind = Kind::Clear;
    int value = 0;  // Background, Foreground: the colour; FontStyle: the style
    ProUIRectangle rect{};
    ProUIPoint point{};
    std::wstring text;
    int color = 0;
    int fontStyle = 0;
};
// "RectFill(100, 100, 200, 16) color=8", "String(100, 100) \"Generic\" color=0 font=8", ...
PROTK_API std::string describe(const DrawCall& call);

struct TableColumn {
    std::string name;
    std::wstring label;
    int resizingFactor = 0;
};
struct TableCell {
    std::wstring label;
    std::string component;  // the cell's copied component, if any
};

// A component as the host holds it. The fields of other kinds keep their
// initial values.
struct Component {
    std::string name;
    std::string kind;            // "Dialog", "Layout", "Label", "Separator", "Checkbutton", "Pushbutton",
                                 // "Inputpanel", "Slider", "Spinbox", "Optionmenu", "Table", "Drawingarea"
    std::string parent;          // the layout or table around it; the dialog for one on the dialog's grid;
                                 // "" for the dialog
    bool placed = false;         // added on a grid (not a template or a cell copy)
    std::array<int, 14> grid{};  // the grid record it was added with, in the host's order
    bool isTemplate = false;     // a table's template
    std::string cellRow, cellColumn;  // the cell of a copy
    bool enabled = true;
    bool visible = true;                // its own flag
    bool shown = true;                  // visible, and every layout around it too
    std::vector<std::string> actions;   // the action slots set: "activate", "close", "focusout", ...
    std::vector<std::string> children;  // in the order they were added

    // Dialog; a drawing area's size (its last resize).
    int x = 0, y = 0, width = 0, height = 0;
    int startLocation = 0;
    bool running = false;
    // Layout.
    bool mapped = true;
    bool attachLeft = false, attachRight = false;
    // Dialog title, label, push button, input panel.
    std::wstring text;
    // Check button.
    bool checked = false;
    // Input panel, spin box.
    int inputType = 0;
    int maxLength = 0;
    int columns = 0;
    // Slider, spin box (an input panel keeps only its text).
    int integer = 0;
    std::optional<int> integerMin, integerMax;
    double number = 0.0;  // a double spin box's value
    // A double spin box's or input panel's range.
    std::optional<double> numberMin, numberMax;
    std::string doubleFormat;
    double increment = 0.0, fastIncrement = 0.0;
    bool tracking = false;  // slider, drawing area
    // Option menu.
    std::vector<std::string> names;
    std::vector<std::wstring> labels;
    std::vector<std::string> selected;
    // Table.
    std::vector<TableColumn> tableColumns;
    std::vector<std::string> tableRows;
    std::map<std::pair<std::string, std::string>, TableCell> cells;  // by (row, column)
    std::vector<std::pair<std::string, std::string>> selectedCells;
    std::vector<std::string> templates;
    bool autohighlight = false;
    // Drawing area.
    int background = 0;
    int foreground = 0;
    int fontStyle = 0;
    ProUIPoint cursor{};
    std::vector<DrawCall> drawCalls;  // every call since the area was added, in order
};

PROTK_API std::vector<std::string> dialogs();
PROTK_API bool exists(const std::string& dialog);
// The dialog itself when component is the dialog's name.
PROTK_API std::optional<Component> component(const std::string& dialog, const std::string& component);

// The dialog's component tree, one component a line, indented by depth:
// kind, name, grid place, then what the component shows (text, value,
// range, options, rows and cells) and "disabled" or "hidden" where so.
PROTK_API std::string dump(const std::string& dialog);

// The picture a drawing area shows now (its calls since the last clear) as
// an SVG document; empty when there is no such area.
PROTK_API std::string svg(const std::string& dialog, const std::string& area);
// The host's colour table entry or RGB value of a colour as "#rrggbb".
PROTK_API std::string colorText(int color);

// Texts and arrays the host handed to the application (selected names,
// cell texts, input texts, option values) and their frees.
struct Allocations {
    std::size_t handedOut = 0;
    std::size_t freed = 0;
    std::size_t live = 0;
    std::size_t badFrees = 0;  // unknown pointer, freed twice, or a wrong count
};
PROTK_API Allocations allocations();

}  // namespace protk::ui
