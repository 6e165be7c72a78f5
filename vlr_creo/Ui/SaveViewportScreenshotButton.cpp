/*
 * Constructs the screenshot ribbon command by handing its fixed descriptor values, with a null
 * last one, to the RibbonButton base.
 */
#include "vlr_creo/Ui/SaveViewportScreenshotButton.h"

namespace vlr_creo::Ui {

SaveViewportScreenshotButton::SaveViewportScreenshotButton()
    : RibbonButton({"SaveViewportScreeenshotButton", 999, false, "SaveViewportScreeenshotButton", nullptr})
{
}

}  // namespace vlr_creo::Ui
