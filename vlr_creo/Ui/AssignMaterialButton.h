// The ribbon command "AssignMaterialButton", which assigns a material to
// surfaces the user picks.
#pragma once

#include "vlr_creo/Ui/RibbonButton.h"

namespace vlr_creo::Ui {

class AssignMaterialButton : public RibbonButton<AssignMaterialButton> {
public:
    AssignMaterialButton();
};

}  // namespace vlr_creo::Ui
