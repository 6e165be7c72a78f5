/*
 * Spin boxes: a number the user steps or types, integer by default, double
 * after ProUISpinboxInputtypeSet(PRO_UI_INPUT_DOUBLE). The integer and the
 * double value and ranges are kept apart.
 */
#ifndef PROTK_PROUISPINBOX_H
#define PROTK_PROUISPINBOX_H

#include "protk/ProUI.h"

#ifdef __cplusplus
extern "C" {
#endif

/* PRO_UI_INPUT_INTEGER or PRO_UI_INPUT_DOUBLE; PRO_TK_BAD_INPUTS for
   another. */
PROTK_API ProError ProUISpinboxInputtypeSet(const char* dialog, const char* spinbox, int type);

PROTK_API ProError ProUISpinboxMinintegerSet(const char* dialog, const char* spinbox, int value);
PROTK_API ProError ProUISpinboxMaxintegerSet(const char* dialog, const char* spinbox, int value);
/* Code may set a value outside the range; the user cannot. */
PROTK_API ProError ProUISpinboxIntegerSet(const char* dialog, const char* spinbox, int value);
PROTK_API ProError ProUISpinboxIntegerGet(const char* dialog, const char* spinbox, int* value);

PROTK_API ProError ProUISpinboxMindoubleSet(const char* dialog, const char* spinbox, double value);
PROTK_API ProError ProUISpinboxMaxdoubleSet(const char* dialog, const char* spinbox, double value);
PROTK_API ProError ProUISpinboxDoubleSet(const char* dialog, const char* spinbox, double value);
PROTK_API ProError ProUISpinboxDoubleGet(const char* dialog, const char* spinbox, double* value);
/* A printf format for one double, such as "%1.4f". */
PROTK_API ProError ProUISpinboxDoubleformatSet(const char* dialog, const char* spinbox, const char* format);
/* The step of one arrow click, and of a fast (held) step. */
PROTK_API ProError ProUISpinboxDoubleincrementSet(const char* dialog, const char* spinbox, double value);
PROTK_API ProError ProUISpinboxFastdoubleincrementSet(const char* dialog, const char* spinbox, double value);

PROTK_API ProError ProUISpinboxUpdateActionSet(const char* dialog, const char* spinbox, ProUIAction action,
                                               ProAppData appdata);

#ifdef __cplusplus
}
#endif

#endif
