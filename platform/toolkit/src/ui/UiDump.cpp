/*
 * Renders a dialog as text. dumpDialog prints the dialog's own line at depth 0, then visits every
 * component depth first. Each line holds the kind and name indented two spaces per depth, then the
 * placement, the per-kind details from the component's state, and the disabled and hidden flags. A
 * table also gets its rows and selected cells on the lines below it.
 */
#include "ui/UiDump.h"

#include "protk/ProUIDialog.h"
#include "ui/UiPicture.h"
#include "ui/UiText.h"

namespace protk::ui {

namespace {

std::string range(const std::optional<int>& min, const std::optional<int>& max)
{
    // Either bound alone still prints, leaving the other side blank: a minimum of 3 with no
    // maximum gives " range=3..".
    if (!min && !max) return "";
    return " range=" + (min ? std::to_string(*min) : std::string()) + ".." +
           (max ? std::to_string(*max) : "");
}

std::string range(const std::optional<double>& min, const std::optional<double>& max)
{
    if (!min && !max) return "";
    return " range=" + (min ? formatNumber(*min) : std::string()) + ".." + (max ? formatNumber(*max) : "");
}

std::string inputTypeName(int type)
{
    switch (type) {
    case PRO_UI_INPUT_INTEGER: return "integer";
    case PRO_UI_INPUT_DOUBLE: return "double";
    // Any unrecognised type prints as wstring. The input panel asks only when the type is not
    // PRO_UI_INPUT_WSTRING.
    default: return "wstring";
    }
}

std::string list(const std::vector<std::string>& names)
{
    std::string text = "[";
    for (std::size_t i = 0; i < names.size(); ++i) text += (i ? ", " : "") + names[i];
    return text + "]";
}

std::string spinboxDetails(const Component& state)
{
    // Any input type other than double shows the integer value and range. A double spin box uses
    // its own format, and its step and fast step appear only when non-zero.
    if (state.inputType != PRO_UI_INPUT_DOUBLE) {
        return " value=" + std::to_string(state.integer) + range(state.integerMin, state.integerMax);
    }
    std::string text =
        " value=" + formatWith(state.doubleFormat, state.number) + range(state.numberMin, state.numberMax);
    if (!state.doubleFormat.empty()) text += " format=" + quoted(state.doubleFormat);
    if (state.increment != 0.0) text += " step=" + formatNumber(state.increment);
    if (state.fastIncrement != 0.0) text += " fast=" + formatNumber(state.fastIncrement);
    return text;
}

std::string optionmenuDetails(const Component& state)
{
    std::string text = " options=[";
    for (std::size_t i = 0; i < state.names.size(); ++i) {
        text += (i ? ", " : "") + state.names[i];
        // Names and labels pair by index, so a name past the end of the labels prints without one.
        if (i < state.labels.size()) text += " " + quoted(state.labels[i]);
    }
    return text + "] selected=" + list(state.selected);
}

std::string tableDetails(const Component& state)
{
    std::string text = " columns=[";
    for (std::size_t i = 0; i < state.tableColumns.size(); ++i) {
        const TableColumn& column = state.tableColumns[i];
        text += (i ? ", " : "") + column.name + " " + quoted(column.label);
        // A resizing factor of zero is left out.
        if (column.resizingFactor) text += " x" + std::to_string(column.resizingFactor);
    }
    text += "]";
    if (state.autohighlight) text += " autohighlight";
    return text;
}

// What a component of each kind shows.
std::string details(const UiComponent& component)
{
    const Component& state = component.state;
    std::string text;
    switch (component.kind) {
    case UiComponentKind::Dialog:
        text += " title=" + quoted(state.text) + " size=" + std::to_string(state.width) + "x" +
                std::to_string(state.height) + " at=" + std::to_string(state.x) + "," +
                std::to_string(state.y);
        // The start location is shown only when it is non-zero.
        if (state.startLocation) text += " start=" + std::to_string(state.startLocation);
        if (state.running) text += " running";
        break;
    case UiComponentKind::Layout:
        if (!state.mapped) text += " unmapped";
        if (state.attachLeft) text += " attached-left";
        if (state.attachRight) text += " attached-right";
        break;
    case UiComponentKind::Label:
    case UiComponentKind::Pushbutton: text += " text=" + quoted(state.text); break;
    case UiComponentKind::Separator: break;
    case UiComponentKind::Checkbutton: text += state.checked ? " set" : " unset"; break;
    case UiComponentKind::Inputpanel:
        if (state.inputType != PRO_UI_INPUT_WSTRING) text += " type=" + inputTypeName(state.inputType);
        text += " text=" + quoted(state.text);
        if (state.maxLength > 0) text += " maxlen=" + std::to_string(state.maxLength);
        if (state.columns > 0) text += " columns=" + std::to_string(state.columns);
        text += range(state.numberMin, state.numberMax);
        break;
    case UiComponentKind::Slider:
        text += " value=" + std::to_string(state.integer) + range(state.integerMin, state.integerMax);
        if (state.tracking) text += " tracking";
        break;
    case UiComponentKind::Spinbox: text += spinboxDetails(state); break;
    case UiComponentKind::Optionmenu: text += optionmenuDetails(state); break;
    case UiComponentKind::Table: text += tableDetails(state); break;
    case UiComponentKind::Drawingarea:
        text +=
            " background=" + colorText(state.background) + " calls=" + std::to_string(state.drawCalls.size());
        // The size appears once either dimension is non-zero.
        if (state.width || state.height) {
            text += " size=" + std::to_string(state.width) + "x" + std::to_string(state.height);
        }
        if (state.tracking) text += " tracking";
        break;
    }
    return text;
}

// The rows of a table, one a line below it.
std::string tableRows(const Component& table, const std::string& indent)
{
    std::string text;
    for (const std::string& row : table.tableRows) {
        text += indent + "row " + row + ":";
        const char* separator = " ";
        for (const TableColumn& column : table.tableColumns) {
            text += separator;
            separator = " | ";
            // Cells are keyed by row and column name. A missing cell prints as an empty quoted
            // text, so every row has one entry per column, with " | " between entries.
            const auto cell = table.cells.find({row, column.name});
            if (cell == table.cells.end()) {
                text += quoted(std::wstring());
                continue;
            }
            text += quoted(cell->second.label);
            // A cell holding a component names it in angle brackets after the label.
            if (!cell->second.component.empty()) text += " <" + cell->second.component + ">";
        }
        text += "\n";
    }
    if (!table.selectedCells.empty()) {
        text += indent + "selected:";
        // All selected cells print on one line, each as row/column.
        for (const auto& [row, column] : table.selectedCells) text += " " + row + "/" + column;
        text += "\n";
    }
    return text;
}

std::string line(const UiComponent& component, int depth)
{
    const Component& state = component.state;
    // Two spaces per depth: the dialog's line has none, and its own children have two.
    const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
    std::string text = indent + state.kind + " " + state.name;
    if (state.placed)
        text += " [" + std::to_string(state.grid[0]) + "," + std::to_string(state.grid[1]) + "]";
    if (state.isTemplate) text += " template";
    if (!state.cellRow.empty()) text += " in " + state.cellRow + "/" + state.cellColumn;
    text += details(component);
    if (!state.enabled) text += " disabled";
    if (!state.visible) text += " hidden";
    text += "\n";
    // Table rows go one indent step deeper than the table's own line.
    if (component.kind == UiComponentKind::Table) text += tableRows(state, indent + "  ");
    return text;
}

}  // namespace

std::string dumpDialog(const UiDialog& dialog)
{
    // visit skips the dialog itself, so its line is written first, at depth 0.
    std::string text = line(dialog.self(), 0);
    dialog.visit([&](const UiComponent& component, int depth) { text += line(component, depth); });
    return text;
}

}  // namespace protk::ui
