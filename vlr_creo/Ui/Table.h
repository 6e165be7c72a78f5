// One host table in a layout of a dialog, with rows and columns addressed by
// position.
//
// The host names every row, column and cell by component name. The table
// makes those names itself, the table's name followed by "row" or "column"
// and a running number ("MaterialsManagerViewTablerow0", ...), and keeps
// them in display order, so that a position maps to a name and back. A
// number is never used twice, even after a row was removed. Cell texts are
// kept by the host only.
//
// When the user activates cells, cellActivated is emitted once per cell, in
// the host's order, with the cell's row and column positions. Cells whose
// names the table did not make are logged and skipped.
//
// The host holds the table's address as the application data of its
// activate action: the object is neither copied nor moved.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <boost/signals2/signal.hpp>

#include "protk/ProToolkit.h"

namespace vlr_creo::Ui {

class Table {
public:
    using CellSignal = boost::signals2::signal<void(std::uint32_t row, std::uint32_t column)>;

    // Adds the host table name at (row, column) of the layout, without rows
    // or columns.
    Table(std::string name, std::string dialog, std::string layout, int row, int column);
    // Deletes the rows, then the columns, then removes the table from its
    // layout. Never throws: a failed step is logged and the next one runs.
    ~Table();
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    // Appends one column per label, in one host call, and sets the headings.
    void setColumns(const std::vector<std::wstring>& labels);
    // Append count (> 0) columns or rows after the last one; return the
    // position of the first new one. On a host failure the table is as
    // before.
    std::size_t insertColumns(std::size_t count);
    std::size_t insertRows(std::size_t count);
    // Appends one row with one text per column, in column order.
    void addRow(const std::vector<std::wstring>& cells);
    // Throws std::out_of_range for a position past the last row.
    void removeRow(std::size_t index);

    // Positions past the last row or column throw std::out_of_range.
    std::wstring cellText(std::size_t row, std::size_t column) const;
    void setCellText(std::size_t row, std::size_t column, const std::wstring& text);
    void setColumnLabel(std::size_t column, const std::wstring& text);
    void setColumnResizingFactor(int column, int factor);

    // The name of the row (column) at the position; past the last one, the
    // name the prefix and the position would make.
    std::string rowName(std::size_t index) const;
    std::string columnName(std::size_t index) const;
    std::string name() const { return m_name; }
    std::size_t rows() const { return m_rows.names.size(); }
    std::size_t columns() const { return m_columns.names.size(); }

    CellSignal& cellActivated() { return m_cellActivated; }

    // The host's activate action; the application data is the Table.
    static void activateAction(const char* dialog, const char* component, ProAppData appdata);

private:
    using HostInsert = ProError (*)(const char* dialog, const char* table, const char* after, int count,
                                    const char* const* names);
    using HostDelete = ProError (*)(const char* dialog, const char* table, int count,
                                    const char* const* names);

    // The names of the rows or of the columns, in display order, with the
    // contiguous array of their texts that the host calls take.
    struct Names {
        explicit Names(std::string namePrefix) : prefix(std::move(namePrefix)) {}
        // Called after every change of names.
        void rebuildPointers();
        // The position of the name, or npos.
        std::size_t find(const std::string& name) const;

        std::string prefix;
        std::vector<std::string> names;
        std::vector<const char*> pointers;
        std::uint64_t nextNumber = 0;
    };

    std::size_t insert(Names& list, std::size_t count, HostInsert hostInsert);
    void deleteAll(Names& list, HostDelete hostDelete, const char* what) noexcept;
    void onActivated(const char* component);

    std::string m_dialog;
    std::string m_layout;
    std::string m_name;
    Names m_columns;
    Names m_rows;
    CellSignal m_cellActivated;
};

}  // namespace vlr_creo::Ui
