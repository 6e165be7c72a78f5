/*
 * Constructs the stop-render ribbon command by passing its fixed descriptor values to the
 * RibbonButton base.
 */
#include "vlr_creo/Ui/StopRenderButton.h"

namespace vlr_creo::Ui {

StopRenderButton::StopRenderButton()
    : RibbonButton({"StopRenderButtonName", 5, true, "StopRenderButton", "NimraLogoSmallDark.png"})
{
}

}  // namespace vlr_creo::Ui
