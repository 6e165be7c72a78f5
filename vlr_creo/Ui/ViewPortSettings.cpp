#include "vlr_creo/Ui/ViewPortSettings.h"

#include "vlr/Assert.h"
#include "vlr_creo/Ui/HostCommand.h"

namespace vlr_creo::Ui {

ViewPortSettings* ViewPortSettings::ViewPortSettingsInstance = nullptr;

ViewPortSettings::ViewPortSettings()
{
    m_commandId =
        registerHostCommand({"ViewPortSettingsName", 5, true, "ViewPortSettings", "NimraLogoSmallDark.png"},
                            commandAction, commandAccess);
    VLR_ASSERT(!ViewPortSettingsInstance);
    ViewPortSettingsInstance = this;
}

ViewPortSettings::~ViewPortSettings()
{
    if (ViewPortSettingsInstance == this) ViewPortSettingsInstance = nullptr;
}

int ViewPortSettings::commandAccess(uiCmdAccessMode)
{
    return buttonAccess(ViewPortSettingsInstance);
}

int ViewPortSettings::commandAction(uiCmdCmdId, uiCmdValue*, void*)
{
    return emitButtonClicked(ViewPortSettingsInstance);
}

}  // namespace vlr_creo::Ui
