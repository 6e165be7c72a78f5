/*
 * Constructs the render-settings ribbon command by passing its fixed descriptor values to the
 * RibbonButton base.
 */
#include "vlr_creo/Ui/ViewPortSettings.h"

namespace vlr_creo::Ui {

ViewPortSettings::ViewPortSettings()
    : RibbonButton({"ViewPortSettingsName", 5, true, "ViewPortSettings", "NimraLogoSmallDark.png"})
{
}

}  // namespace vlr_creo::Ui
