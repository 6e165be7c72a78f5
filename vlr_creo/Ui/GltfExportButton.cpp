#include "vlr_creo/Ui/GltfExportButton.h"

#include "vlr/Assert.h"
#include "vlr_creo/Ui/HostCommand.h"

namespace vlr_creo::Ui {

GltfExportButton* GltfExportButton::GltfExportButtonInstance = nullptr;

GltfExportButton::GltfExportButton()
{
    m_commandId = registerHostCommand({"GltfExportButton", 999, false, "GltfExportButton", nullptr},
                                      commandAction, commandAccess);
    VLR_ASSERT(!GltfExportButtonInstance);
    GltfExportButtonInstance = this;
}

GltfExportButton::~GltfExportButton()
{
    if (GltfExportButtonInstance == this) GltfExportButtonInstance = nullptr;
}

int GltfExportButton::commandAccess(uiCmdAccessMode)
{
    return buttonAccess(GltfExportButtonInstance);
}

int GltfExportButton::commandAction(uiCmdCmdId, uiCmdValue*, void*)
{
    return emitButtonClicked(GltfExportButtonInstance);
}

}  // namespace vlr_creo::Ui
