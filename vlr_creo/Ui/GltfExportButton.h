// The ribbon command "GltfExportButton", which exports the current window's
// scene as glTF: registered with the host on construction, offered once
// enabled, and emitting m_clicked each time the user runs it. One object at a
// time.
#pragma once

#include <boost/signals2/signal.hpp>

#include "protk/ProCommand.h"

namespace vlr_creo::Ui {

class GltfExportButton {
public:
    // Registers the command; host failures throw CreoException.
    GltfExportButton();
    ~GltfExportButton();
    GltfExportButton(const GltfExportButton&) = delete;
    GltfExportButton& operator=(const GltfExportButton&) = delete;

    // The host's callbacks for the command.
    static int commandAccess(uiCmdAccessMode mode);
    static int commandAction(uiCmdCmdId command, uiCmdValue* value, void* data);

private:
    uiCmdCmdId m_commandId = nullptr;

public:
    bool m_enabled = false;  // the host offers the command only when set
    boost::signals2::signal<void()> m_clicked;

private:
    static GltfExportButton* GltfExportButtonInstance;
};

}  // namespace vlr_creo::Ui
