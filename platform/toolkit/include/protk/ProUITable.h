/*
 * Tables: named rows and columns, a text (label) per cell and optionally a
 * component per cell, copied from one of the table's templates. The user
 * activates cells; the table then reports them as (row name, column name)
 * pairs.
 */
#ifndef PROTK_PROUITABLE_H
#define PROTK_PROUITABLE_H

#include "protk/ProUI.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Insert count new columns (rows) after the named one; a null name inserts
   them before all others. The new names are copied and keep their order.
   PRO_TK_E_NOT_FOUND for an unknown predecessor, PRO_TK_E_ALREADY_EXISTS
   for a name the table or the dialog already has; nothing changes then. */
PROTK_API ProError ProUITableColumnsInsert(const char* dialog, const char* table, const char* after,
                                           int count, const char* const* names);
PROTK_API ProError ProUITableRowsInsert(const char* dialog, const char* table, const char* after, int count,
                                        const char* const* names);
/* Remove the named columns (rows) with their cells and cell components.
   PRO_TK_E_NOT_FOUND when one is unknown; nothing changes then. */
PROTK_API ProError ProUITableColumnsDelete(const char* dialog, const char* table, int count,
                                           const char* const* names);
PROTK_API ProError ProUITableRowsDelete(const char* dialog, const char* table, int count,
                                        const char* const* names);

/* A column's heading. */
PROTK_API ProError ProUITableColumnLabelSet(const char* dialog, const char* table, const char* column,
                                            const wchar_t* label);
/* How much of the table's spare width a column takes (0: none). */
PROTK_API ProError ProUITableColumnResizingFactorSet(const char* dialog, const char* table,
                                                     const char* column, int factor);

PROTK_API ProError ProUITableCellLabelSet(const char* dialog, const char* table, const char* row,
                                          const char* column, const wchar_t* label);
/* A copy of the cell's text for the caller to free with ProWstringFree; an
   empty string for a cell never set. */
PROTK_API ProError ProUITableCellLabelGet(const char* dialog, const char* table, const char* row,
                                          const char* column, wchar_t** label);

/* The selected cells as a flat array of *count names, row and column by
   turns in the order the user activated them, for the caller to free with
   ProStringarrayFree; null with count 0 when none is selected. */
PROTK_API ProError ProUITableSelectednamesGet(const char* dialog, const char* table, int* count,
                                              char*** names);

/* Highlights the row under the pointer. */
PROTK_API ProError ProUITableAutohighlightEnable(const char* dialog, const char* table);
/* Runs when the user activates cells. */
PROTK_API ProError ProUITableActivateActionSet(const char* dialog, const char* table, ProUIAction action,
                                               ProAppData appdata);

/* Templates: components the table keeps for copying into cells, named like
   any component of the dialog but placed nowhere. */
PROTK_API ProError ProUITableInputpanelAdd(const char* dialog, const char* table, const char* name);
PROTK_API ProError ProUITableCheckbuttonAdd(const char* dialog, const char* table, const char* name);
PROTK_API ProError ProUITableOptionmenuAdd(const char* dialog, const char* table, const char* name);
PROTK_API ProError ProUITableLayoutAdd(const char* dialog, const char* table, const char* name);

/* Puts a copy of a template of the source dialog's table into the cell,
   named newName: a component of the dialog like any other, in its initial
   state (a copied layout is empty and takes children like any layout). A
   component already in the cell is removed first. PRO_TK_E_NOT_FOUND for an
   unknown row, column or template; PRO_TK_E_ALREADY_EXISTS for a newName
   the dialog already has. */
PROTK_API ProError ProUITableCellComponentCopy(const char* dialog, const char* table, const char* row,
                                               const char* column, const char* sourceDialog,
                                               const char* templateName, const char* newName);

#ifdef __cplusplus
}
#endif

#endif
