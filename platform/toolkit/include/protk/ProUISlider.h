/*
 * Sliders: an integer the user drags between a minimum and a maximum.
 */
#ifndef PROTK_PROUISLIDER_H
#define PROTK_PROUISLIDER_H

#include "protk/ProUI.h"

#ifdef __cplusplus
extern "C" {
#endif

PROTK_API ProError ProUISliderMinintegerSet(const char* dialog, const char* slider, int value);
PROTK_API ProError ProUISliderMaxintegerSet(const char* dialog, const char* slider, int value);
/* Code may set a value outside the range; the user cannot. */
PROTK_API ProError ProUISliderIntegerSet(const char* dialog, const char* slider, int value);
PROTK_API ProError ProUISliderIntegerGet(const char* dialog, const char* slider, int* value);
/* The update action then also runs while the user drags, not only when the
   slider is let go. */
PROTK_API ProError ProUISliderEnableTracking(const char* dialog, const char* slider);
PROTK_API ProError ProUISliderUpdateActionSet(const char* dialog, const char* slider, ProUIAction action,
                                              ProAppData appdata);

#ifdef __cplusplus
}
#endif

#endif
