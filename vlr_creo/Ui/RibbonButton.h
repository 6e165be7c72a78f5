// What the seven ribbon buttons share: one host command registered on
// construction, offered once enabled, and emitting m_clicked each time the
// user runs it.
//
// The host calls a command's callbacks as plain C functions without useful
// arguments, so each button class reaches its one object through a static
// instance pointer of its own (one per Button), which the destructor clears:
// a command that outlives its button (the host never forgets a command) then
// reports itself unavailable and does nothing.
#pragma once

#include <boost/signals2/signal.hpp>

#include "protk/ProCommand.h"
#include "vlr/Assert.h"
#include "vlr_creo/Ui/HostAction.h"
#include "vlr_creo/Ui/HostCommand.h"

namespace vlr_creo::Ui {

template <class Button>
class RibbonButton {
public:
    ~RibbonButton()
    {
        if (s_instance == this) s_instance = nullptr;
    }
    RibbonButton(const RibbonButton&) = delete;
    RibbonButton& operator=(const RibbonButton&) = delete;

    // The host's callbacks for the command: available once enabled,
    // unavailable before and once the button is gone; the action emits the
    // signal (every slot runs before it returns) and logs what it throws.
    static int commandAccess(uiCmdAccessMode) noexcept
    {
        return s_instance && s_instance->m_enabled ? ACCESS_AVAILABLE : ACCESS_UNAVAILABLE;
    }
    static int commandAction(uiCmdCmdId, uiCmdValue*, void*) noexcept
    {
        if (!s_instance) return 0;
        try {
            s_instance->m_clicked();
        } catch (...) {
            logCurrentException();
        }
        return 0;
    }

    bool m_enabled = false;  // the host offers the command only when set
    boost::signals2::signal<void()> m_clicked;

protected:
    // Registers the command; host failures throw CreoException. One object
    // of a button class at a time.
    explicit RibbonButton(const HostCommand& command)
    {
        m_commandId = registerHostCommand(command, commandAction, commandAccess);
        VLR_ASSERT(!s_instance);
        s_instance = this;
    }

private:
    uiCmdCmdId m_commandId = nullptr;
    static inline RibbonButton* s_instance = nullptr;
};

}  // namespace vlr_creo::Ui
