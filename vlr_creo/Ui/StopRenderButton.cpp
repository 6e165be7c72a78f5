#include "vlr_creo/Ui/StopRenderButton.h"

#include "vlr/Assert.h"
#include "vlr_creo/Ui/HostCommand.h"

namespace vlr_creo::Ui {

StopRenderButton* StopRenderButton::StopRenderButtonInstance = nullptr;

StopRenderButton::StopRenderButton()
{
    m_commandId =
        registerHostCommand({"StopRenderButtonName", 5, true, "StopRenderButton", "NimraLogoSmallDark.png"},
                            commandAction, commandAccess);
    VLR_ASSERT(!StopRenderButtonInstance);
    StopRenderButtonInstance = this;
}

StopRenderButton::~StopRenderButton()
{
    if (StopRenderButtonInstance == this) StopRenderButtonInstance = nullptr;
}

int StopRenderButton::commandAccess(uiCmdAccessMode)
{
    return buttonAccess(StopRenderButtonInstance);
}

int StopRenderButton::commandAction(uiCmdCmdId, uiCmdValue*, void*)
{
    return emitButtonClicked(StopRenderButtonInstance);
}

}  // namespace vlr_creo::Ui
