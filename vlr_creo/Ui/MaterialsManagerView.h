// The materials of a window's material manager as a host table with the
// columns "Id" and "Name", placed in a layout of a dialog that someone else
// owns. The table follows the manager's added, changed and removed signals;
// activating any cell of a row emits that row's material id.
//
// The ids are kept by the host table only: a material's row is found by
// reading the Id cells from the top. The view must go before its manager
// and before the host dialog.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include <boost/signals2/connection.hpp>
#include <boost/signals2/signal.hpp>

#include "vlr/DataMaterialx.h"
#include "vlr_creo/MaterialsManager.h"
#include "vlr_creo/Ui/Table.h"

namespace vlr_creo::Ui {

class MaterialsManagerView {
public:
    using MaterialSignal = boost::signals2::signal<void(const std::wstring& materialId)>;

    // Builds the table at (row, column) of the layout with a row per
    // material of the manager, in its collection's order. The manager must
    // track a collection.
    MaterialsManagerView(const char* dialog, const char* layout, int row, int column,
                         MaterialsManager* manager);
    // Disconnects from the manager and removes the table; never throws.
    ~MaterialsManagerView();
    MaterialsManagerView(const MaterialsManagerView&) = delete;
    MaterialsManagerView& operator=(const MaterialsManagerView&) = delete;

    // Emitted inside the table's activate action with the activated row's id.
    MaterialSignal& materialSelected() { return m_materialSelected; }

private:
    void onCellActivated(std::size_t row, std::size_t column);
    // A new material becomes the last row.
    void onMaterialAdded(const std::wstring& id);
    // The first row showing the id takes the material's new name.
    void onMaterialChanged(const std::wstring& id);
    // The first row showing the id goes.
    void onMaterialRemoved(const std::wstring& id);
    void addMaterialRow(const std::wstring& id, const vlr::DataMaterialx& material);
    // The first row whose Id cell is the id, or rows() when there is none.
    std::size_t findRow(const std::wstring& id) const;

    MaterialsManager* m_materialsManager;
    const char* m_dialog;
    const char* m_layout;
    boost::signals2::scoped_connection m_materialAddedConnection;
    boost::signals2::scoped_connection m_materialChangedConnection;
    boost::signals2::scoped_connection m_materialRemovedConnection;
    boost::signals2::scoped_connection m_cellActivatedConnection;
    MaterialSignal m_materialSelected;
    std::unique_ptr<Table> m_table;
};

}  // namespace vlr_creo::Ui
