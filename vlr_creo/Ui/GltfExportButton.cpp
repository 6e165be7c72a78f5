/*
 * Hands the ribbon base this command's record: name and message stem "GltfExportButton", no icon.
 */
#include "vlr_creo/Ui/GltfExportButton.h"

namespace vlr_creo::Ui {

GltfExportButton::GltfExportButton()
    : RibbonButton({"GltfExportButton", 999, false, "GltfExportButton", nullptr})
{
}

}  // namespace vlr_creo::Ui
