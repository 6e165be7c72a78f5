#include "vlr_creo/Ui/MaterialSelectorDialog.h"

#include "protk/ProUIDialog.h"
#include "vlr/Assert.h"
#include "vlr_creo/CreoException.h"
#include "vlr_creo/Ui/LayoutHelpers.h"

namespace vlr_creo::Ui {

MaterialSelectorDialog::MaterialSelectorDialog(MaterialsManager* manager)
    : RenderDialog("MaterialSelectorDialog", 800, 600, L"Material Selector"),
      m_materialsManager(manager),
      m_layout("MaterialSelectorDialogLayout")
{
    // A failure from here on destroys the list (a member) and then the host
    // dialog (the base).
    buildLayout();
    setCloseAction();
    runModal();
}

MaterialSelectorDialog::~MaterialSelectorDialog()
{
    m_materialSelectedConnection.disconnect();
    m_materialsManagerView.reset();
}

int MaterialSelectorDialog::buildLayout()
{
    // The layout fills the dialog, wherever the host puts it.
    const ProUIGridopts grid = gridPlacement(-1, -1);
    checkProStatus(ProUIDialogLayoutAdd(dialogName(), m_layout, &grid));
    m_materialsManagerView =
        std::make_unique<MaterialsManagerView>(dialogName(), m_layout, 0, 0, m_materialsManager);
    m_materialSelectedConnection = m_materialsManagerView->materialSelected().connect(
        [this](const std::wstring& materialId) { onMaterialSelected(materialId); });
    return 1;
}

void MaterialSelectorDialog::onMaterialSelected(const std::wstring& materialId)
{
    VLR_ASSERT(!materialId.empty());
    m_materialId = materialId;
    checkProStatus(ProUIDialogExit(dialogName(), 0));
}

}  // namespace vlr_creo::Ui
