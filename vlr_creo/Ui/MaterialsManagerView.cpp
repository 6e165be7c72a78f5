/*
 * Builds a two-column Table (Id and Name) with a row per material and keeps it in step with the
 * manager through the manager's signals. Row positions are never stored: findRow scans the Id
 * column for each change or removal, so every update costs a pass over the rows. Activating any
 * cell reads its row's Id cell and re-emits it as materialSelected.
 */
#include "vlr_creo/Ui/MaterialsManagerView.h"

#include "vlr/Assert.h"

namespace vlr_creo::Ui {

MaterialsManagerView::MaterialsManagerView(const char* dialog, const char* layout, int row, int column,
                                           MaterialsManager* manager)
    : m_materialsManager(manager), m_dialog(dialog), m_layout(layout)
{
    VLR_ASSERT(m_dialog);
    VLR_ASSERT(m_layout);
    VLR_ASSERT(m_materialsManager);

    m_table = std::make_unique<Table>("MaterialsManagerViewTable", m_dialog, m_layout, row, column);
    m_table->setColumns({L"Id", L"Name"});
    // Only the Name column, at index 1, gets a resizing factor of 1.
    m_table->setColumnResizingFactor(1, 1);
    m_cellActivatedConnection =
        m_table->cellActivated().connect([this](std::uint32_t activatedRow, std::uint32_t activatedColumn) {
            onCellActivated(activatedRow, activatedColumn);
        });

    for (const auto& [id, material] : m_materialsManager->materials()) addMaterialRow(id, material);

    // Only now: every row above is in place before a signal can arrive.
    m_materialAddedConnection =
        m_materialsManager->materialAdded().connect([this](const std::wstring& id) { onMaterialAdded(id); });
    m_materialChangedConnection = m_materialsManager->materialChanged().connect(
        [this](const std::wstring& id) { onMaterialChanged(id); });
    m_materialRemovedConnection = m_materialsManager->materialRemoved().connect(
        [this](const std::wstring& id) { onMaterialRemoved(id); });
}

MaterialsManagerView::~MaterialsManagerView()
{
    // All signals are cut before the table goes, so no handler can reach a destroyed table.
    m_cellActivatedConnection.disconnect();
    m_materialAddedConnection.disconnect();
    m_materialChangedConnection.disconnect();
    m_materialRemovedConnection.disconnect();
    m_table.reset();
}

void MaterialsManagerView::addMaterialRow(const std::wstring& id, const vlr::DataMaterialx& material)
{
    m_table->addRow({id, material.name});
}

void MaterialsManagerView::onCellActivated(std::size_t row, std::size_t column)
{
    VLR_ASSERT(column < m_table->columns() && row < m_table->rows());
    // The Id cell, whichever cell of the row was activated.
    const std::wstring id = m_table->cellText(row, 0);
    m_materialSelected(id);
}

void MaterialsManagerView::onMaterialAdded(const std::wstring& id)
{
    // getMaterial is called before a row is added, so an id it rejects adds no row.
    const vlr::DataMaterialx& material = m_materialsManager->getMaterial(id);
    addMaterialRow(id, material);
}

void MaterialsManagerView::onMaterialChanged(const std::wstring& id)
{
    const vlr::DataMaterialx& material = m_materialsManager->getMaterial(id);
    const std::size_t row = findRow(id);
    // An id with no row (findRow returned rows()) changes nothing.
    if (row < m_table->rows()) m_table->setCellText(row, 1, material.name);
}

void MaterialsManagerView::onMaterialRemoved(const std::wstring& id)
{
    const std::size_t row = findRow(id);
    if (row < m_table->rows()) m_table->removeRow(row);
}

std::size_t MaterialsManagerView::findRow(const std::wstring& id) const
{
    VLR_ASSERT(m_table->columns() > 0);
    std::size_t row = 0;
    while (row < m_table->rows() && m_table->cellText(row, 0) != id) ++row;
    return row;
}

}  // namespace vlr_creo::Ui
