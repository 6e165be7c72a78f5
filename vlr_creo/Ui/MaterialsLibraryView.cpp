/*
 * Fills a host table with one row per template of the library and turns table activations into
 * template ids. The constructor adds the table. fillTable then sets up its single column,
 * registers activateAction with the view's address and inserts the rows, and any failure after the
 * table exists removes it again. Each row's name carries its template id behind RowPrefix, so
 * onActivated recovers the id from the row name alone, with no lookup in the library.
 */
#include "vlr_creo/Ui/MaterialsLibraryView.h"

#include <cstring>

#include "protk/ProUILayout.h"
#include "protk/ProUITable.h"
#include "vlr/Assert.h"
#include "vlr_creo/CreoException.h"
#include "vlr_creo/Log.h"
#include "vlr_creo/TextConversion.h"
#include "vlr_creo/Ui/HostAction.h"
#include "vlr_creo/Ui/HostStringArray.h"
#include "vlr_creo/Ui/LayoutHelpers.h"

namespace vlr_creo::Ui {

namespace {

constexpr const char* NameColumn = "Name";

}  // namespace

MaterialsLibraryView::MaterialsLibraryView(const char* dialog, const char* layout, int row, int column,
                                           MaterialsLibrary* library)
    : m_materialsLibrary(library), m_dialog(dialog), m_layout(layout)
{
    VLR_ASSERT(m_dialog);
    VLR_ASSERT(m_layout);
    VLR_ASSERT(m_materialsLibrary);

    const ProUIGridopts grid = gridPlacement(row, column);
    checkProStatus(ProUILayoutTableAdd(m_dialog, m_layout, TableName, &grid));
    try {
        fillTable();
    } catch (...) {
        // No destructor runs for a constructor that throws.
        removeTable();
        throw;
    }
}

void MaterialsLibraryView::fillTable()
{
    checkProStatus(ProUITableAutohighlightEnable(m_dialog, TableName));
    const char* const columns[] = {NameColumn};
    // The column is created before its label, its resizing factor or any cell can refer to it by
    // name.
    checkProStatus(ProUITableColumnsInsert(m_dialog, TableName, nullptr, 1, columns));
    checkProStatus(ProUITableColumnLabelSet(m_dialog, TableName, NameColumn, L"Material Template"));
    checkProStatus(ProUITableColumnResizingFactorSet(m_dialog, TableName, NameColumn, 1));
    checkProStatus(ProUITableActivateActionSet(m_dialog, TableName, activateAction, this));

    for (const auto& [id, materialTemplate] : *m_materialsLibrary) {
        VLR_ASSERT(!id.empty());
        // For an id L"abc" the row is named MaterialsLibraryView_row_abc. The cell shows the
        // template's name, not its id.
        const std::string rowName = RowPrefix + toUtf8String(id);
        const char* const rows[] = {rowName.c_str()};
        checkProStatus(ProUITableRowsInsert(m_dialog, TableName, nullptr, 1, rows));
        checkProStatus(ProUITableCellLabelSet(m_dialog, TableName, rowName.c_str(), NameColumn,
                                              materialTemplate.name.c_str()));
    }
}

MaterialsLibraryView::~MaterialsLibraryView()
{
    removeTable();
}

void MaterialsLibraryView::removeTable() noexcept
{
    const int status = ProUILayoutTableRemove(m_dialog, m_layout, TableName);
    if (status == PRO_TK_NO_ERROR) return;
    try {
        logError(std::string("Can't remove table ") + TableName + ": " + ProToolkitErrorName(status));
    } catch (...) {
        // Not even the message could be made; the host keeps the table.
    }
}

void MaterialsLibraryView::onActivated(const char* dialog, const char* component)
{
    HostStringArray names;
    checkProStatus(ProUITableSelectednamesGet(dialog, component, names.countOutput(), names.arrayOutput()));
    // (row, column) pairs; only the row names the template.
    VLR_ASSERT(names.size() % 2 == 0);
    // RowPrefix is 25 characters, so a row name needs at least 26 to carry a non-empty id. A
    // shorter name, or one that starts otherwise, is logged and skipped rather than emitted.
    const std::size_t prefixLength = std::strlen(RowPrefix);
    for (std::size_t k = 0; k < names.size(); k += 2) {
        const std::string rowName = names.at(k);
        if (rowName.size() <= prefixLength || rowName.compare(0, prefixLength, RowPrefix) != 0) {
            logError("Not a template row: \"" + rowName + "\"");
            continue;
        }
        // The UTF-8 suffix is turned back into the wide id it was built from. A row with several
        // selected cells emits its id once per cell.
        m_templateSelected(toWideString(rowName.substr(prefixLength)));
    }
}

void MaterialsLibraryView::activateAction(const char* dialog, const char* component, ProAppData appdata)
{
    runHostAction<MaterialsLibraryView>(
        appdata, [&](MaterialsLibraryView& self) { self.onActivated(dialog, component); });
}

}  // namespace vlr_creo::Ui
