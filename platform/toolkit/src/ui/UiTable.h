// What a table does with its rows, columns, cells and templates; the table
// is a component of a dialog, and its cell components are too.
#pragma once

#include <string>
#include <vector>

#include "ui/UiDialog.h"

namespace protk::ui {

// Insert the names after `after` (null: before all others).
// PRO_TK_E_NOT_FOUND for an unknown predecessor; PRO_TK_E_ALREADY_EXISTS for
// a name the table has or one given twice. Nothing changes on a failure.
void insertColumns(UiComponent& table, const char* after, const std::vector<std::string>& names);
void insertRows(UiComponent& table, const char* after, const std::vector<std::string>& names);
// Remove the named columns or rows with their cells, cell components and
// selection. PRO_TK_E_NOT_FOUND when one is unknown; nothing changes then.
void deleteColumns(UiDialog& dialog, UiComponent& table, const std::vector<std::string>& names);
void deleteRows(UiDialog& dialog, UiComponent& table, const std::vector<std::string>& names);

TableColumn& tableColumn(UiComponent& table, const std::string& column);
// The cell of a known row and column (PRO_TK_E_NOT_FOUND otherwise).
TableCell& tableCell(UiComponent& table, const std::string& row, const std::string& column);

// A template of the table: a component placed nowhere.
void addTemplate(UiDialog& dialog, UiComponent& table, const std::string& name, UiComponentKind kind);
// A copy of the template named newName in the cell (replacing the cell's
// component); the copy has the template's state and no children.
void copyIntoCell(UiDialog& dialog, const std::string& table, const std::string& row,
                  const std::string& column, const UiComponent& source, const std::string& newName);

}  // namespace protk::ui
