/*
 * Edits a table component's ordered column and row lists, its cell map keyed by (row, column) and
 * its selected cells, and places template copies into cells as components of the owning dialog.
 * Inserts and deletes check every name before touching a list, so a failed require leaves the
 * table as it was. Deleting a row or column also drops its cells, their selection and the
 * components copied into them, and removes those components from the dialog. After the dialog's
 * add or remove, the code finds the table again by name instead of reusing an earlier reference.
 */
#include "ui/UiTable.h"

#include <algorithm>
#include <set>

#include "call/HostError.h"

namespace protk::ui {

namespace {

// Where the names go in a list that has `existing`: after the predecessor,
// or at the front.
template <class List, class NameOf>
std::size_t insertionPoint(const List& existing, const char* after, NameOf nameOf)
{
    // A null predecessor means the front, position 0. Otherwise the names go one past the
    // predecessor: for columns a, b, c and after "b", the index is 1, so the names go in at 2,
    // between b and c.
    if (!after) return 0;
    const auto found = std::find_if(existing.begin(), existing.end(),
                                    [&](const auto& entry) { return nameOf(entry) == after; });
    require(found != existing.end(), PRO_TK_E_NOT_FOUND);
    return static_cast<std::size_t>(found - existing.begin()) + 1;
}

template <class List, class NameOf>
void requireNew(const List& existing, const std::vector<std::string>& names, NameOf nameOf)
{
    std::set<std::string> taken;
    for (const auto& entry : existing) taken.insert(nameOf(entry));
    // Seeding the set with existing names also catches a name given twice. For existing a and
    // names x, x, the second insert of x returns false.
    for (const std::string& name : names) require(taken.insert(name).second, PRO_TK_E_ALREADY_EXISTS);
}

template <class List, class NameOf>
void requireKnown(const List& existing, const std::vector<std::string>& names, NameOf nameOf)
{
    // A name listed twice passes here if it exists. The deletes turn the names into a set, so that
    // name is removed only once.
    for (const std::string& name : names) {
        require(std::any_of(existing.begin(), existing.end(),
                            [&](const auto& entry) { return nameOf(entry) == name; }),
                PRO_TK_E_NOT_FOUND);
    }
}

const std::string& columnName(const TableColumn& column)
{
    return column.name;
}

const std::string& rowName(const std::string& row)
{
    return row;
}

// Drops the cells (and their components) and selected cells that `dropped`
// says are gone.
template <class Dropped>
void dropCells(UiDialog& dialog, UiComponent& table, Dropped dropped)
{
    std::vector<std::string> components;
    for (auto cell = table.state.cells.begin(); cell != table.state.cells.end();) {
        if (dropped(cell->first)) {
            // Component names are gathered while erasing, and the components are removed from the
            // dialog only after the cells and the selection are pruned.
            if (!cell->second.component.empty()) components.push_back(cell->second.component);
            cell = table.state.cells.erase(cell);
        } else {
            ++cell;
        }
    }
    auto& selected = table.state.selectedCells;
    // The selection holds the same (row, column) pairs as the cell keys, so one predicate serves
    // both.
    selected.erase(std::remove_if(selected.begin(), selected.end(), dropped), selected.end());
    for (const std::string& component : components) dialog.remove(component);
}

}  // namespace

void insertColumns(UiComponent& table, const char* after, const std::vector<std::string>& names)
{
    auto& columns = table.state.tableColumns;
    const std::size_t at = insertionPoint(columns, after, columnName);
    requireNew(columns, names, columnName);
    std::vector<TableColumn> added;
    for (const std::string& name : names) added.push_back(TableColumn{name, L"", 0});
    columns.insert(columns.begin() + static_cast<std::ptrdiff_t>(at), added.begin(), added.end());
}

void insertRows(UiComponent& table, const char* after, const std::vector<std::string>& names)
{
    auto& rows = table.state.tableRows;
    const std::size_t at = insertionPoint(rows, after, rowName);
    requireNew(rows, names, rowName);
    rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(at), names.begin(), names.end());
}

void deleteColumns(UiDialog& dialog, UiComponent& table, const std::vector<std::string>& names)
{
    auto& columns = table.state.tableColumns;
    requireKnown(columns, names, columnName);
    const std::set<std::string> gone(names.begin(), names.end());
    columns.erase(std::remove_if(columns.begin(), columns.end(),
                                 [&](const TableColumn& column) { return gone.count(column.name) > 0; }),
                  columns.end());
    // Cell keys are (row, column), so a column delete tests the second part and a row delete the
    // first.
    dropCells(dialog, table, [&](const auto& place) { return gone.count(place.second) > 0; });
}

void deleteRows(UiDialog& dialog, UiComponent& table, const std::vector<std::string>& names)
{
    auto& rows = table.state.tableRows;
    requireKnown(rows, names, rowName);
    const std::set<std::string> gone(names.begin(), names.end());
    rows.erase(
        std::remove_if(rows.begin(), rows.end(), [&](const std::string& row) { return gone.count(row) > 0; }),
        rows.end());
    dropCells(dialog, table, [&](const auto& place) { return gone.count(place.first) > 0; });
}

TableColumn& tableColumn(UiComponent& table, const std::string& column)
{
    auto& columns = table.state.tableColumns;
    const auto found = std::find_if(columns.begin(), columns.end(),
                                    [&](const TableColumn& entry) { return entry.name == column; });
    require(found != columns.end(), PRO_TK_E_NOT_FOUND);
    return *found;
}

TableCell& tableCell(UiComponent& table, const std::string& row, const std::string& column)
{
    const auto& rows = table.state.tableRows;
    require(std::find(rows.begin(), rows.end(), row) != rows.end(), PRO_TK_E_NOT_FOUND);
    tableColumn(table, column);
    // Both names are checked first. operator[] then makes an empty cell the first time a known
    // place is asked for, so even a read adds an entry.
    return table.state.cells[{row, column}];
}

void addTemplate(UiDialog& dialog, UiComponent& table, const std::string& name, UiComponentKind kind)
{
    // The name is copied before add, and the table is found again by it afterwards, so nothing
    // relies on `table` once the dialog has changed.
    const std::string tableName = table.state.name;
    UiComponent& added = dialog.add(tableName, name, kind);
    added.state.isTemplate = true;
    dialog.find(tableName).state.templates.push_back(name);
}

void copyIntoCell(UiDialog& dialog, const std::string& table, const std::string& row,
                  const std::string& column, const UiComponent& source, const std::string& newName)
{
    require(source.state.isTemplate, PRO_TK_E_NOT_FOUND);
    // Both checks run before any change, so an unknown template or a taken name leaves the dialog
    // as it was.
    require(!dialog.lookup(newName), PRO_TK_E_ALREADY_EXISTS);
    // Copied first: the source may be a template of this very dialog.
    UiComponent copy = source;
    TableCell& cell = tableCell(dialog.find(table, UiComponentKind::Table), row, column);
    // The cell's earlier component is removed from the dialog before its replacement is added.
    if (!cell.component.empty()) dialog.remove(cell.component);
    UiComponent& added = dialog.add(table, newName, copy.kind);
    added.state = copy.state;
    added.actions = copy.actions;
    // These fields overwrite the copied state: the new name, the table as parent, no template
    // flag, no children, and the cell's row and column.
    added.state.name = newName;
    added.state.parent = table;
    added.state.isTemplate = false;
    added.state.children.clear();
    added.state.cellRow = row;
    added.state.cellColumn = column;
    // The cell is looked up again instead of going through `cell`, since remove and add ran in
    // between.
    dialog.find(table).state.cells[{row, column}].component = newName;
}

}  // namespace protk::ui
