// The ribbon command "StopRenderButtonName", which stops rendering the current
// window.
#pragma once

#include "vlr_creo/Ui/RibbonButton.h"

namespace vlr_creo::Ui {

class StopRenderButton : public RibbonButton<StopRenderButton> {
public:
    StopRenderButton();
};

}  // namespace vlr_creo::Ui
