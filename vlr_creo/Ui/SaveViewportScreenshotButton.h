// The ribbon command "SaveViewportScreeenshotButton", which saves the current
// window's rendered image.
#pragma once

#include "vlr_creo/Ui/RibbonButton.h"

namespace vlr_creo::Ui {

class SaveViewportScreenshotButton : public RibbonButton<SaveViewportScreenshotButton> {
public:
    SaveViewportScreenshotButton();
};

}  // namespace vlr_creo::Ui
