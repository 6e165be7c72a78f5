#include "vlr_creo/Ui/HostCommand.h"

#include <string>

#include "vlr_creo/CreoException.h"

namespace vlr_creo::Ui {

uiCmdCmdId registerHostCommand(const HostCommand& command, uiCmdCmdActFn action, uiCmdAccessFn access)
{
    const ProBoolean allowed = command.allowInOtherWindows ? PRO_B_TRUE : PRO_B_FALSE;
    uiCmdCmdId id = nullptr;
    checkProStatus(ProCmdActionAdd(command.name, action, command.priority, access, allowed, allowed, &id));
    const std::string stem = command.messageStem;
    checkProStatus(ProCmdDesignate(id, (stem + "Label").c_str(), (stem + "Help").c_str(),
                                   (stem + "Description").c_str(), L"msg_user.txt"));
    if (command.iconFile) checkProStatus(ProCmdIconSet(id, command.iconFile));
    return id;
}

}  // namespace vlr_creo::Ui
