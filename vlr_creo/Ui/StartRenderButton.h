// The ribbon command "StartRenderButtonName", which starts rendering the
// current window.
#pragma once

#include "vlr_creo/Ui/RibbonButton.h"

namespace vlr_creo::Ui {

class StartRenderButton : public RibbonButton<StartRenderButton> {
public:
    StartRenderButton();
};

}  // namespace vlr_creo::Ui
