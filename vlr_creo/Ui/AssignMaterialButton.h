// The ribbon command "AssignMaterialButton", which assigns a material to
// surfaces the user picks: registered with the host on construction, offered
// once enabled, and emitting m_clicked each time the user runs it. One object
// at a time.
#pragma once

#include <boost/signals2/signal.hpp>

#include "protk/ProCommand.h"

namespace vlr_creo::Ui {

class AssignMaterialButton {
public:
    // Registers the command; host failures throw CreoException.
    AssignMaterialButton();
    ~AssignMaterialButton();
    AssignMaterialButton(const AssignMaterialButton&) = delete;
    AssignMaterialButton& operator=(const AssignMaterialButton&) = delete;

    // The host's callbacks for the command.
    static int commandAccess(uiCmdAccessMode mode);
    static int commandAction(uiCmdCmdId command, uiCmdValue* value, void* data);

private:
    uiCmdCmdId m_commandId = nullptr;

public:
    bool m_enabled = false;  // the host offers the command only when set
    boost::signals2::signal<void()> m_clicked;

private:
    static AssignMaterialButton* AssignMaterialButtonInstance;
};

}  // namespace vlr_creo::Ui
