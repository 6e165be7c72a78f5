#include "vlr_creo/Ui/StartRenderButton.h"

#include "vlr/Assert.h"
#include "vlr_creo/Ui/HostCommand.h"

namespace vlr_creo::Ui {

StartRenderButton* StartRenderButton::StartRenderButtonInstance = nullptr;

StartRenderButton::StartRenderButton()
{
    m_commandId =
        registerHostCommand({"StartRenderButtonName", 5, true, "StartRenderButton", "NimraLogoSmallDark.png"},
                            commandAction, commandAccess);
    VLR_ASSERT(!StartRenderButtonInstance);
    StartRenderButtonInstance = this;
}

StartRenderButton::~StartRenderButton()
{
    if (StartRenderButtonInstance == this) StartRenderButtonInstance = nullptr;
}

int StartRenderButton::commandAccess(uiCmdAccessMode)
{
    return buttonAccess(StartRenderButtonInstance);
}

int StartRenderButton::commandAction(uiCmdCmdId, uiCmdValue*, void*)
{
    return emitButtonClicked(StartRenderButtonInstance);
}

}  // namespace vlr_creo::Ui
