/*
 * Registers one host command from its record. The action is added first; its label, help and
 * description are looked up in msg_user.txt; an icon is set only when one is named. Any failing
 * host call throws, so no id is returned for a half-registered command.
 */
#include "vlr_creo/Ui/HostCommand.h"

#include <string>

#include "vlr_creo/CreoException.h"
#include "vlr_creo/ResourceFile.h"

namespace vlr_creo::Ui {

uiCmdCmdId registerHostCommand(const HostCommand& command, uiCmdCmdActFn action, uiCmdAccessFn access)
{
    // One flag covers both window kinds the host asks about separately.
    const ProBoolean allowed = command.allowInOtherWindows ? PRO_B_TRUE : PRO_B_FALSE;
    uiCmdCmdId id = nullptr;
    checkProStatus(ProCmdActionAdd(command.name, action, command.priority, access, allowed, allowed, &id));
    const std::string stem = command.messageStem;
    // The three keys are the stem plus a fixed suffix: stem "MaterialEditorAction" gives
    // "MaterialEditorActionLabel", "MaterialEditorActionHelp" and
    // "MaterialEditorActionDescription".
    checkResourceFileStatus(ProCmdDesignate(id, (stem + "Label").c_str(), (stem + "Help").c_str(),
                                            (stem + "Description").c_str(), L"msg_user.txt"),
                            ResourceFile::Messages, "msg_user.txt",
                            stem + "Label, " + stem + "Help or " + stem + "Description");
    if (command.iconFile)
        checkResourceFileStatus(ProCmdIconSet(id, command.iconFile), ResourceFile::Icon, command.iconFile);
    return id;
}

}  // namespace vlr_creo::Ui
