#include "vlr_creo/Ui/SaveViewportScreenshotButton.h"

#include "vlr/Assert.h"
#include "vlr_creo/Ui/HostCommand.h"

namespace vlr_creo::Ui {

SaveViewportScreenshotButton* SaveViewportScreenshotButton::SaveViewportScreeenshotButtonInstance = nullptr;

SaveViewportScreenshotButton::SaveViewportScreenshotButton()
{
    m_commandId = registerHostCommand(
        {"SaveViewportScreeenshotButton", 999, false, "SaveViewportScreeenshotButton", nullptr},
        commandAction, commandAccess);
    VLR_ASSERT(!SaveViewportScreeenshotButtonInstance);
    SaveViewportScreeenshotButtonInstance = this;
}

SaveViewportScreenshotButton::~SaveViewportScreenshotButton()
{
    if (SaveViewportScreeenshotButtonInstance == this) SaveViewportScreeenshotButtonInstance = nullptr;
}

int SaveViewportScreenshotButton::commandAccess(uiCmdAccessMode)
{
    return buttonAccess(SaveViewportScreeenshotButtonInstance);
}

int SaveViewportScreenshotButton::commandAction(uiCmdCmdId, uiCmdValue*, void*)
{
    return emitButtonClicked(SaveViewportScreeenshotButtonInstance);
}

}  // namespace vlr_creo::Ui
