/*
 * Hands the ribbon base the command "MaterialEditorActionName", texts keyed from
 * "MaterialEditorAction", and an icon file.
 */
#include "vlr_creo/Ui/MaterialEditorButton.h"

namespace vlr_creo::Ui {

MaterialEditorButton::MaterialEditorButton()
    : RibbonButton({"MaterialEditorActionName", 999, false, "MaterialEditorAction", "MaterialLibrary.png"})
{
}

}  // namespace vlr_creo::Ui
