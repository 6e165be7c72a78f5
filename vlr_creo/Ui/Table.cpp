/*
 * Implements the host table by keeping a Names list for rows and one for columns: generated
 * component names plus a parallel array of C pointers that the host calls take. The constructor
 * adds the table and registers activateAction with this object as its data. The destructor deletes
 * the rows, the columns and the table, logging failures instead of throwing. Inserts append names
 * locally before the host call and roll them back on failure, so positions stay in step with the
 * host. Activation reads selected names in pairs, maps them to positions and emits the cell
 * signal.
 */
#include "vlr_creo/Ui/Table.h"

#include <algorithm>
#include <climits>
#include <limits>
#include <optional>
#include <stdexcept>

#include "protk/ProUILayout.h"
#include "protk/ProUITable.h"
#include "vlr/Assert.h"
#include "vlr_creo/CreoException.h"
#include "vlr_creo/Log.h"
#include "vlr_creo/Ui/HostAction.h"
#include "vlr_creo/Ui/HostStringArray.h"
#include "vlr_creo/Ui/LayoutHelpers.h"

namespace vlr_creo::Ui {

namespace {

// The number after the prefix of a name the table could have made: decimal
// digits only, within 32 bits.
std::optional<std::uint32_t> numberAfterPrefix(const std::string& name, const std::string& prefix)
{
    // A name no longer than the prefix has no digits and is rejected. With prefix "Trow", "Trow12"
    // gives 12, while "Trow", "Xrow1" and "Trow1a" give nothing.
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    std::uint64_t number = 0;
    for (std::size_t i = prefix.size(); i < name.size(); ++i) {
        const char digit = name[i];
        if (digit < '0' || digit > '9') return std::nullopt;
        number = number * 10 + static_cast<std::uint64_t>(digit - '0');
        // Checked after every digit, so the 64-bit total never exceeds ten times the 32-bit
        // maximum plus nine and cannot wrap; "Trow4294967296" is rejected.
        if (number > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    }
    return static_cast<std::uint32_t>(number);
}

// Catches everything because building the message can throw, and the callers include the
// destructor and other noexcept paths.
void logHostFailure(const std::string& what, int status) noexcept
{
    try {
        logError(what + ": " + ProToolkitErrorName(status));
    } catch (...) {
        // Out of memory for the record: nothing more to do here.
    }
}

}  // namespace

void Table::Names::rebuildPointers()
{
    // The pointers aim into the strings of names. A push_back that reallocates, or an erase, moves
    // those strings, so the array is rebuilt from scratch after every change.
    pointers.clear();
    pointers.reserve(names.size());
    for (const std::string& name : names) pointers.push_back(name.c_str());
}

std::size_t Table::Names::find(const std::string& name) const
{
    // Linear search. Names are unique because numbers are never reused, so the first match is the
    // only one.
    const auto found = std::find(names.begin(), names.end(), name);
    return found == names.end() ? std::string::npos : static_cast<std::size_t>(found - names.begin());
}

// m_columns and m_rows build their prefixes from m_name, which is declared before them and so
// already holds the moved name.
Table::Table(std::string name, std::string dialog, std::string layout, int row, int column)
    : m_dialog(std::move(dialog)),
      m_layout(std::move(layout)),
      m_name(std::move(name)),
      m_columns(m_name + "column"),
      m_rows(m_name + "row")
{
    VLR_ASSERT(!m_name.empty());
    VLR_ASSERT(!m_layout.empty());
    VLR_ASSERT(!m_dialog.empty());

    const ProUIGridopts grid = gridPlacement(row, column);
    checkProStatus(ProUILayoutTableAdd(m_dialog.c_str(), m_layout.c_str(), m_name.c_str(), &grid));
    try {
        // Registered after the table exists. If this fails, the catch removes the table again, so
        // the host keeps no half-made component.
        checkProStatus(ProUITableActivateActionSet(m_dialog.c_str(), m_name.c_str(), activateAction, this));
    } catch (...) {
        // No destructor runs for a constructor that throws.
        const int status = ProUILayoutTableRemove(m_dialog.c_str(), m_layout.c_str(), m_name.c_str());
        // Only logged, so the exception that caused the removal is the one rethrown.
        if (status != PRO_TK_NO_ERROR) logHostFailure("Can't remove table " + m_name, status);
        throw;
    }
}

Table::~Table()
{
    // Each list goes in one host call before the table itself is removed.
    deleteAll(m_rows, ProUITableRowsDelete, "rows");
    deleteAll(m_columns, ProUITableColumnsDelete, "columns");
    const int status = ProUILayoutTableRemove(m_dialog.c_str(), m_layout.c_str(), m_name.c_str());
    if (status != PRO_TK_NO_ERROR) logHostFailure("Can't remove table " + m_name, status);
}

void Table::deleteAll(Names& list, HostDelete hostDelete, const char* what) noexcept
{
    // An empty list makes no host call.
    if (list.names.empty()) return;
    const int status = hostDelete(m_dialog.c_str(), m_name.c_str(), static_cast<int>(list.pointers.size()),
                                  list.pointers.data());
    if (status != PRO_TK_NO_ERROR)
        logHostFailure(std::string("Can't delete the ") + what + " of table " + m_name, status);
    // Cleared even after a failed host call, so later code never sends the same names again.
    list.pointers.clear();
    list.names.clear();
}

void Table::setColumns(const std::vector<std::wstring>& labels)
{
    const std::size_t first = insertColumns(labels.size());
    for (std::size_t i = 0; i < labels.size(); ++i) setColumnLabel(first + i, labels[i]);
}

std::size_t Table::insertColumns(std::size_t count)
{
    return insert(m_columns, count, ProUITableColumnsInsert);
}

std::size_t Table::insertRows(std::size_t count)
{
    return insert(m_rows, count, ProUITableRowsInsert);
}

std::size_t Table::insert(Names& list, std::size_t count, HostInsert hostInsert)
{
    // The host takes an int count, so count must fit in one; zero is rejected.
    VLR_ASSERT(count > 0 && count <= static_cast<std::size_t>(INT_MAX));
    VLR_ASSERT(list.names.size() == list.pointers.size());

    // Example: with rows "Trow0" and "Trow1" and nextNumber 2, inserting 2 gives first 2, after
    // "Trow1" and new names "Trow2" and "Trow3", and passes pointers from position 2 on.
    const std::size_t first = list.names.size();
    // The new ones follow the last existing name; the first ones have none.
    const std::string after = first > 0 ? list.names.back() : std::string();
    for (std::size_t i = 0; i < count; ++i)
        list.names.push_back(list.prefix + std::to_string(list.nextNumber++));
    list.rebuildPointers();

    // An empty list passes a null predecessor.
    const int status = hostInsert(m_dialog.c_str(), m_name.c_str(), first > 0 ? after.c_str() : nullptr,
                                  static_cast<int>(count), list.pointers.data() + first);
    if (status != PRO_TK_NO_ERROR) {
        // The host has none of them: forget them (their numbers stay used).
        list.names.resize(first);
        list.rebuildPointers();
        // Throws only after the rollback, so the caller sees the failure with the lists as before.
        checkProStatus(status);
    }
    return first;
}

void Table::addRow(const std::vector<std::wstring>& cells)
{
    // Asserted before the insert. The row is appended first, then each cell is set by position.
    VLR_ASSERT(cells.size() == columns());
    const std::size_t row = insertRows(1);
    for (std::size_t column = 0; column < cells.size(); ++column) setCellText(row, column, cells[column]);
}

void Table::removeRow(std::size_t index)
{
    VLR_ASSERT(m_rows.names.size() == m_rows.pointers.size());
    if (index >= rows()) throw std::out_of_range("Can't remove row from table. Out of bound");

    // The host delete runs before the local erase, so a host failure throws while both sides still
    // hold the row.
    checkProStatus(ProUITableRowsDelete(m_dialog.c_str(), m_name.c_str(), 1, &m_rows.pointers[index]));
    // Later rows move up one position, and their names keep their numbers.
    m_rows.names.erase(m_rows.names.begin() + static_cast<std::ptrdiff_t>(index));
    m_rows.rebuildPointers();
}

std::wstring Table::cellText(std::size_t row, std::size_t column) const
{
    wchar_t* text = nullptr;
    // at() throws std::out_of_range for positions past the last row or column.
    checkProStatus(ProUITableCellLabelGet(m_dialog.c_str(), m_name.c_str(), m_rows.pointers.at(row),
                                          m_columns.pointers.at(column), &text));
    // A null text from the host reads as empty.
    if (!text) return std::wstring();
    std::wstring copy;
    try {
        copy = text;
    } catch (...) {
        // The copy can throw on allocation, so the host string is freed before rethrowing and is
        // not leaked.
        ProWstringFree(text);
        throw;
    }
    const int status = ProWstringFree(text);
    // Only logged: the copy is already made and is returned.
    if (status != PRO_TK_NO_ERROR) logHostFailure("Can't free a cell text of table " + m_name, status);
    return copy;
}

void Table::setCellText(std::size_t row, std::size_t column, const std::wstring& text)
{
    checkProStatus(ProUITableCellLabelSet(m_dialog.c_str(), m_name.c_str(), m_rows.pointers.at(row),
                                          m_columns.pointers.at(column), text.c_str()));
}

void Table::setColumnLabel(std::size_t column, const std::wstring& text)
{
    checkProStatus(ProUITableColumnLabelSet(m_dialog.c_str(), m_name.c_str(), m_columns.pointers.at(column),
                                            text.c_str()));
}

void Table::setColumnResizingFactor(int column, int factor)
{
    // A negative column is rejected here because the cast to size_t would turn it into a huge
    // position; larger ones are caught by at().
    if (column < 0) throw std::out_of_range("Table: bad column");
    checkProStatus(ProUITableColumnResizingFactorSet(
        m_dialog.c_str(), m_name.c_str(), m_columns.pointers.at(static_cast<std::size_t>(column)), factor));
}

std::string Table::rowName(std::size_t index) const
{
    // Example: with prefix "Trow" and three rows, index 5 gives "Trow5", which may differ from any
    // name the table holds after removals.
    return index < rows() ? m_rows.names[index] : m_rows.prefix + std::to_string(index);
}

std::string Table::columnName(std::size_t index) const
{
    return index < columns() ? m_columns.names[index] : m_columns.prefix + std::to_string(index);
}

void Table::activateAction(const char*, const char* component, ProAppData appdata)
{
    // The appdata is the Table registered in the constructor.
    runHostAction<Table>(appdata, [&](Table& self) { self.onActivated(component); });
}

void Table::onActivated(const char* component)
{
    HostStringArray selected;
    // With no component, the table's own name is asked.
    checkProStatus(ProUITableSelectednamesGet(m_dialog.c_str(), component ? component : m_name.c_str(),
                                              selected.countOutput(), selected.arrayOutput()));
    // The host lists names as row, column pairs; the loop condition stops before a lone last name.
    if (selected.size() % 2 != 0)
        logError("Table " + m_name + ": odd number of selected names, last one skipped");

    // Each (row name, column name) pair in the host's order. A slot may
    // change the rows, so each pair is looked up when its turn comes.
    for (std::size_t k = 0; k + 1 < selected.size(); k += 2) {
        const std::string rowName = selected.at(k);
        const std::string columnName = selected.at(k + 1);
        // The prefix checks tell names the table never made apart from made names whose rows or
        // columns are gone; those fail the lookup below.
        if (!numberAfterPrefix(rowName, m_rows.prefix)) {
            logError("Table: bad row name \"" + rowName + "\"");
            continue;
        }
        if (!numberAfterPrefix(columnName, m_columns.prefix)) {
            logError("Table: bad column name \"" + columnName + "\"");
            continue;
        }
        const std::size_t row = m_rows.find(rowName);
        const std::size_t column = m_columns.find(columnName);
        if (row == std::string::npos || column == std::string::npos) {
            logError("Table " + m_name + ": no cell \"" + rowName + "\", \"" + columnName + "\"");
            continue;
        }
        // Positions are narrowed to 32 bits for the signal, and the slots run before the next pair
        // is read.
        m_cellActivated(static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(column));
    }
}

}  // namespace vlr_creo::Ui
