// One host command with its texts and icon, as a ribbon button registers it.
#pragma once

#include "protk/ProCommand.h"

namespace vlr_creo::Ui {

struct HostCommand {
    const char* name;  // the command name the ribbon file places
    int priority;
    bool allowInOtherWindows;  // non-active and accessory windows alike
    const char* messageStem;   // "Label", "Help" and "Description" follow
    const char* iconFile;      // null: no icon
};

// ProCmdActionAdd, ProCmdDesignate with the keys of the message file
// "msg_user.txt" and, with an icon, ProCmdIconSet; host failures throw
// CreoException. Returns the command id.
uiCmdCmdId registerHostCommand(const HostCommand& command, uiCmdCmdActFn action, uiCmdAccessFn access);

}  // namespace vlr_creo::Ui
