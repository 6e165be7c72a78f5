/*
 * Edits a table component's columns, rows, cells, selection and cell templates. Most calls go
 * through tableCall, which runs under hostCallOn with the table name and finds the table with
 * ui().withComponent, giving the lambda both the owning UiDialog and the UiComponent. Only deletes
 * and template adds pass the dialog on. Structural work is done by helpers from UiTable.h such as
 * insertColumns, tableColumn and tableCell, and every text or name list returned is a copy
 * registered in UiAllocations.
 */
#include "protk/ProUITable.h"

#include "ui/UiCall.h"
#include "ui/UiTable.h"

using namespace protk::ui;
using protk::hostCallOn;
using protk::require;

namespace {

// fn(dialog, table) for the table.
template <class Fn>
void withTable(const char* dialog, const char* table, Fn&& fn)
{
    // Names are converted from C strings before the lookup, and the kind is always Table.
    ui().withComponent(nameOf(dialog), nameOf(table), UiComponentKind::Table, fn);
}

template <class Fn, class... Extra>
ProError tableCall(const char* function, const char* dialog, const char* table, Fn&& fn,
                   const Extra&... extra)
{
    // The table name is the component hostCallOn acts on; dialog, table and the extra values
    // follow as the call's arguments.
    return hostCallOn(
        function, table, [&] { withTable(dialog, table, fn); }, dialog, table, extra...);
}

ProError templateCall(const char* function, const char* dialog, const char* table, const char* name,
                      UiComponentKind kind)
{
    // Adds a template of the given kind under the converted name; the name is also passed to
    // hostCallOn as the extra argument.
    return tableCall(
        function, dialog, table,
        [&](UiDialog& found, UiComponent& component) { addTemplate(found, component, nameOf(name), kind); },
        name);
}

}  // namespace

extern "C" {

ProError ProUITableColumnsInsert(const char* dialog, const char* table, const char* after, int count,
                                 const char* const* names)
{
    // after goes to insertColumns as the raw C string, unlike names, so insertColumns decides what
    // a null or unknown anchor means.
    return tableCall(
        "ProUITableColumnsInsert", dialog, table,
        [&](UiDialog&, UiComponent& component) { insertColumns(component, after, namesOf(count, names)); },
        after, count, NameList{count, names});
}

ProError ProUITableRowsInsert(const char* dialog, const char* table, const char* after, int count,
                              const char* const* names)
{
    return tableCall(
        "ProUITableRowsInsert", dialog, table,
        [&](UiDialog&, UiComponent& component) { insertRows(component, after, namesOf(count, names)); },
        after, count, NameList{count, names});
}

ProError ProUITableColumnsDelete(const char* dialog, const char* table, int count, const char* const* names)
{
    return tableCall(
        "ProUITableColumnsDelete", dialog, table,
        [&](UiDialog& found, UiComponent& component) {
            // Deletes receive the dialog as well as the table, unlike inserts.
            deleteColumns(found, component, namesOf(count, names));
        },
        count, NameList{count, names});
}

ProError ProUITableRowsDelete(const char* dialog, const char* table, int count, const char* const* names)
{
    return tableCall(
        "ProUITableRowsDelete", dialog, table,
        [&](UiDialog& found, UiComponent& component) { deleteRows(found, component, namesOf(count, names)); },
        count, NameList{count, names});
}

ProError ProUITableColumnLabelSet(const char* dialog, const char* table, const char* column,
                                  const wchar_t* label)
{
    return tableCall(
        "ProUITableColumnLabelSet", dialog, table,
        [&](UiDialog&, UiComponent& component) {
            // tableColumn looks the column up by name, and the label is assigned into what it
            // returns.
            tableColumn(component, nameOf(column)).label = textOf(label);
        },
        column, label);
}

ProError ProUITableColumnResizingFactorSet(const char* dialog, const char* table, const char* column,
                                           int factor)
{
    return tableCall(
        "ProUITableColumnResizingFactorSet", dialog, table,
        [&](UiDialog&, UiComponent& component) {
            // Zero is accepted; only a negative factor is refused.
            require(factor >= 0, PRO_TK_BAD_INPUTS);
            tableColumn(component, nameOf(column)).resizingFactor = factor;
        },
        column, factor);
}

ProError ProUITableCellLabelSet(const char* dialog, const char* table, const char* row, const char* column,
                                const wchar_t* label)
{
    return tableCall(
        "ProUITableCellLabelSet", dialog, table,
        [&](UiDialog&, UiComponent& component) {
            const std::wstring text = textOf(label);
            tableCell(component, nameOf(row), nameOf(column)).label = text;
        },
        row, column, label);
}

ProError ProUITableCellLabelGet(const char* dialog, const char* table, const char* row, const char* column,
                                wchar_t** label)
{
    return tableCall(
        "ProUITableCellLabelGet", dialog, table,
        [&](UiDialog&, UiComponent& component) {
            wchar_t*& result = output(label);
            // The cell label is copied into a local, and the caller then receives a new buffer
            // that is returned through freeText.
            const std::wstring text = tableCell(component, nameOf(row), nameOf(column)).label;
            result = ui().allocations().handOutText(text);
        },
        row, column, label);
}

ProError ProUITableSelectednamesGet(const char* dialog, const char* table, int* count, char*** names)
{
    return tableCall(
        "ProUITableSelectednamesGet", dialog, table,
        [&](UiDialog&, UiComponent& component) {
            int& resultCount = output(count);
            char**& result = output(names);
            std::vector<std::string> flat;
            // Selected cells are flattened as row, column pairs; two selected cells give four
            // names, and the count written is the name count, not the cell count.
            for (const auto& [row, column] : component.state.selectedCells) {
                flat.push_back(row);
                flat.push_back(column);
            }
            result = ui().allocations().handOutNames(flat);
            resultCount = static_cast<int>(flat.size());
        },
        count, names);
}

ProError ProUITableAutohighlightEnable(const char* dialog, const char* table)
{
    return tableCall("ProUITableAutohighlightEnable", dialog, table,
                     [](UiDialog&, UiComponent& component) { component.state.autohighlight = true; });
}

ProError ProUITableActivateActionSet(const char* dialog, const char* table, ProUIAction action,
                                     ProAppData appdata)
{
    return actionCall("ProUITableActivateActionSet", dialog, table, UiComponentKind::Table,
                      UiActionSlot::Activate, action, appdata);
}

ProError ProUITableInputpanelAdd(const char* dialog, const char* table, const char* name)
{
    return templateCall("ProUITableInputpanelAdd", dialog, table, name, UiComponentKind::Inputpanel);
}

ProError ProUITableCheckbuttonAdd(const char* dialog, const char* table, const char* name)
{
    return templateCall("ProUITableCheckbuttonAdd", dialog, table, name, UiComponentKind::Checkbutton);
}

ProError ProUITableOptionmenuAdd(const char* dialog, const char* table, const char* name)
{
    return templateCall("ProUITableOptionmenuAdd", dialog, table, name, UiComponentKind::Optionmenu);
}

ProError ProUITableLayoutAdd(const char* dialog, const char* table, const char* name)
{
    return templateCall("ProUITableLayoutAdd", dialog, table, name, UiComponentKind::Layout);
}

ProError ProUITableCellComponentCopy(const char* dialog, const char* table, const char* row,
                                     const char* column, const char* sourceDialog, const char* templateName,
                                     const char* newName)
{
    return hostCallOn(
        "ProUITableCellComponentCopy", table,
        [&] {
            // All names are converted once up front, so both dialog lookups below work from the
            // same strings.
            const std::string target = nameOf(dialog);
            const std::string source = nameOf(sourceDialog);
            const std::string templateComponent = nameOf(templateName);
            // The template is copied out first: the source may be another dialog.
            const UiComponent copied =
                ui().withDialog(source, [&](UiDialog& found) { return found.find(templateComponent); });
            // copyIntoCell receives the table, row and column names with the copied template and
            // newName; only the copy is passed, so nothing here changes the template in its source
            // dialog.
            ui().withDialog(target, [&](UiDialog& found) {
                copyIntoCell(found, nameOf(table), nameOf(row), nameOf(column), copied, nameOf(newName));
            });
        },
        dialog, table, row, column, sourceDialog, templateName, newName);
}

}  // extern "C"
