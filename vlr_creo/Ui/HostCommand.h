// What the seven ribbon buttons share: registering one host command with its
// texts and icon, and the bodies of its two host callbacks.
//
// The host calls a command's callbacks as plain C functions without useful
// arguments, so each button class reaches its one object through a static
// instance pointer, which its destructor clears: a command that outlives its
// button (the host never forgets a command) then reports itself unavailable
// and does nothing.
#pragma once

#include "protk/ProCommand.h"
#include "vlr_creo/Ui/HostAction.h"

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

// The access state of a button: available once enabled, unavailable before
// and once it is gone.
template <class Button>
int buttonAccess(const Button* button) noexcept
{
    return button && button->m_enabled ? ACCESS_AVAILABLE : ACCESS_UNAVAILABLE;
}

// Emits the button's signal (every slot runs before this returns); nothing
// without a button. Nothing thrown reaches the host: it is logged.
template <class Button>
int emitButtonClicked(Button* button) noexcept
{
    if (!button) return 0;
    try {
        button->m_clicked();
    } catch (...) {
        logCurrentException();
    }
    return 0;
}

}  // namespace vlr_creo::Ui
