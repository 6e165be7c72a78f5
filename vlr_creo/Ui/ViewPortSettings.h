// The ribbon command "ViewPortSettingsName", which opens the render settings
// of the current window: registered with the host on construction, offered
// once enabled, and emitting m_clicked each time the user runs it. One object
// at a time.
#pragma once

#include <boost/signals2/signal.hpp>

#include "protk/ProCommand.h"

namespace vlr_creo::Ui {

class ViewPortSettings {
public:
    // Registers the command; host failures throw CreoException.
    ViewPortSettings();
    ~ViewPortSettings();
    ViewPortSettings(const ViewPortSettings&) = delete;
    ViewPortSettings& operator=(const ViewPortSettings&) = delete;

    // The host's callbacks for the command.
    static int commandAccess(uiCmdAccessMode mode);
    static int commandAction(uiCmdCmdId command, uiCmdValue* value, void* data);

private:
    uiCmdCmdId m_commandId = nullptr;

public:
    boost::signals2::signal<void()> m_clicked;
    bool m_enabled = false;  // the host offers the command only when set

private:
    static ViewPortSettings* ViewPortSettingsInstance;
};

}  // namespace vlr_creo::Ui
