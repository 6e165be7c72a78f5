/*
 * Hands the ribbon base this command's record: name and message stem "AssignMaterialButton",
 * priority 999, no icon.
 */
#include "vlr_creo/Ui/AssignMaterialButton.h"

namespace vlr_creo::Ui {

AssignMaterialButton::AssignMaterialButton()
    : RibbonButton({"AssignMaterialButton", 999, false, "AssignMaterialButton", nullptr})
{
}

}  // namespace vlr_creo::Ui
