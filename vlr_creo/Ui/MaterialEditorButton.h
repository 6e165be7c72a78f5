// The ribbon command "MaterialEditorActionName", which opens the material
// editor of the current window.
#pragma once

#include "vlr_creo/Ui/RibbonButton.h"

namespace vlr_creo::Ui {

class MaterialEditorButton : public RibbonButton<MaterialEditorButton> {
public:
    MaterialEditorButton();
};

}  // namespace vlr_creo::Ui
