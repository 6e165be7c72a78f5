// The ribbon command "ViewPortSettingsName", which opens the render settings
// of the current window.
#pragma once

#include "vlr_creo/Ui/RibbonButton.h"

namespace vlr_creo::Ui {

class ViewPortSettings : public RibbonButton<ViewPortSettings> {
public:
    ViewPortSettings();
};

}  // namespace vlr_creo::Ui
