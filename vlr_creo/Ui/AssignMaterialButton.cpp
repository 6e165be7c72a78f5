#include "vlr_creo/Ui/AssignMaterialButton.h"

#include "vlr/Assert.h"
#include "vlr_creo/Ui/HostCommand.h"

namespace vlr_creo::Ui {

AssignMaterialButton* AssignMaterialButton::AssignMaterialButtonInstance = nullptr;

AssignMaterialButton::AssignMaterialButton()
{
    m_commandId = registerHostCommand({"AssignMaterialButton", 999, false, "AssignMaterialButton", nullptr},
                                      commandAction, commandAccess);
    VLR_ASSERT(!AssignMaterialButtonInstance);
    AssignMaterialButtonInstance = this;
}

AssignMaterialButton::~AssignMaterialButton()
{
    if (AssignMaterialButtonInstance == this) AssignMaterialButtonInstance = nullptr;
}

int AssignMaterialButton::commandAccess(uiCmdAccessMode)
{
    return buttonAccess(AssignMaterialButtonInstance);
}

int AssignMaterialButton::commandAction(uiCmdCmdId, uiCmdValue*, void*)
{
    return emitButtonClicked(AssignMaterialButtonInstance);
}

}  // namespace vlr_creo::Ui
