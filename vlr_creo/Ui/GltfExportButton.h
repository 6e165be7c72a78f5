// The ribbon command "GltfExportButton", which exports the current window's
// scene as glTF.
#pragma once

#include "vlr_creo/Ui/RibbonButton.h"

namespace vlr_creo::Ui {

class GltfExportButton : public RibbonButton<GltfExportButton> {
public:
    GltfExportButton();
};

}  // namespace vlr_creo::Ui
