/*
 * Constructs the start-render ribbon command by passing its fixed descriptor values to the
 * RibbonButton base.
 */
#include "vlr_creo/Ui/StartRenderButton.h"

namespace vlr_creo::Ui {

StartRenderButton::StartRenderButton()
    : RibbonButton({"StartRenderButtonName", 5, true, "StartRenderButton", "NimraLogoSmallDark.png"})
{
}

}  // namespace vlr_creo::Ui
