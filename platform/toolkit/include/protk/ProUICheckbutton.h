/*
 * Check buttons: a box the user ticks or clears; each toggle runs the
 * activate action.
 */
#ifndef PROTK_PROUICHECKBUTTON_H
#define PROTK_PROUICHECKBUTTON_H

#include "protk/ProUI.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Ticks the box. */
PROTK_API ProError ProUICheckbuttonSet(const char* dialog, const char* checkbutton);
PROTK_API ProError ProUICheckbuttonDisable(const char* dialog, const char* checkbutton);
PROTK_API ProError ProUICheckbuttonGetState(const char* dialog, const char* checkbutton, ProBoolean* state);
PROTK_API ProError ProUICheckbuttonActivateActionSet(const char* dialog, const char* checkbutton,
                                                     ProUIAction action, ProAppData appdata);

#ifdef __cplusplus
}
#endif

#endif
