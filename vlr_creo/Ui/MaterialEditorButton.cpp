#include "vlr_creo/Ui/MaterialEditorButton.h"

#include "vlr/Assert.h"
#include "vlr_creo/Ui/HostCommand.h"

namespace vlr_creo::Ui {

MaterialEditorButton* MaterialEditorButton::MaterialEditorButtonInstance = nullptr;

MaterialEditorButton::MaterialEditorButton()
{
    m_commandId = registerHostCommand(
        {"MaterialEditorActionName", 999, false, "MaterialEditorAction", "MaterialLibrary.png"},
        commandAction, commandAccess);
    VLR_ASSERT(!MaterialEditorButtonInstance);
    MaterialEditorButtonInstance = this;
}

MaterialEditorButton::~MaterialEditorButton()
{
    if (MaterialEditorButtonInstance == this) MaterialEditorButtonInstance = nullptr;
}

int MaterialEditorButton::commandAccess(uiCmdAccessMode)
{
    return buttonAccess(MaterialEditorButtonInstance);
}

int MaterialEditorButton::commandAction(uiCmdCmdId, uiCmdValue*, void*)
{
    return emitButtonClicked(MaterialEditorButtonInstance);
}

}  // namespace vlr_creo::Ui
