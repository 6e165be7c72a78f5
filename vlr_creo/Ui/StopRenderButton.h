// The ribbon command "StopRenderButtonName", which stops rendering the current
// window: registered with the host on construction, offered once enabled, and
// emitting m_clicked each time the user runs it. One object at a time.
#pragma once

#include <boost/signals2/signal.hpp>

#include "protk/ProCommand.h"

namespace vlr_creo::Ui {

class StopRenderButton {
public:
    // Registers the command; host failures throw CreoException.
    StopRenderButton();
    ~StopRenderButton();
    StopRenderButton(const StopRenderButton&) = delete;
    StopRenderButton& operator=(const StopRenderButton&) = delete;

    // The host's callbacks for the command.
    static int commandAccess(uiCmdAccessMode mode);
    static int commandAction(uiCmdCmdId command, uiCmdValue* value, void* data);

private:
    uiCmdCmdId m_commandId = nullptr;

public:
    boost::signals2::signal<void()> m_clicked;
    bool m_enabled = false;  // the host offers the command only when set

private:
    static StopRenderButton* StopRenderButtonInstance;
};

}  // namespace vlr_creo::Ui
