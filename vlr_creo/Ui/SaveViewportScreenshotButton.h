// The ribbon command "SaveViewportScreeenshotButton", which saves the current
// window's rendered image: registered with the host on construction, offered
// once enabled, and emitting m_clicked each time the user runs it. One object
// at a time.
#pragma once

#include <boost/signals2/signal.hpp>

#include "protk/ProCommand.h"

namespace vlr_creo::Ui {

class SaveViewportScreenshotButton {
public:
    // Registers the command; host failures throw CreoException.
    SaveViewportScreenshotButton();
    ~SaveViewportScreenshotButton();
    SaveViewportScreenshotButton(const SaveViewportScreenshotButton&) = delete;
    SaveViewportScreenshotButton& operator=(const SaveViewportScreenshotButton&) = delete;

    // The host's callbacks for the command.
    static int commandAccess(uiCmdAccessMode mode);
    static int commandAction(uiCmdCmdId command, uiCmdValue* value, void* data);

private:
    uiCmdCmdId m_commandId = nullptr;

public:
    bool m_enabled = false;  // the host offers the command only when set
    boost::signals2::signal<void()> m_clicked;

private:
    static SaveViewportScreenshotButton* SaveViewportScreeenshotButtonInstance;
};

}  // namespace vlr_creo::Ui
