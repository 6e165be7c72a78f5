/*
 * Push buttons: pressing one runs its activate action.
 */
#ifndef PROTK_PROUIPUSHBUTTON_H
#define PROTK_PROUIPUSHBUTTON_H

#include "protk/ProUI.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The button's text is a wide string, while the dialog and button names that address it are
   narrow. */
PROTK_API ProError ProUIPushbuttonTextSet(const char* dialog, const char* pushbutton, const wchar_t* text);
/* Registers the action together with its appdata for this one button of the named dialog. */
PROTK_API ProError ProUIPushbuttonActivateActionSet(const char* dialog, const char* pushbutton,
                                                    ProUIAction action, ProAppData appdata);

#ifdef __cplusplus
}
#endif

#endif
