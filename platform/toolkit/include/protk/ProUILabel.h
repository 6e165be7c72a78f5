/*
 * Labels: a line of text.
 */
#ifndef PROTK_PROUILABEL_H
#define PROTK_PROUILABEL_H

#include "protk/ProUI.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Each call addresses the label by its dialog name and label name, the same way the other
   component calls here do. */
PROTK_API ProError ProUILabelTextSet(const char* dialog, const char* label, const wchar_t* text);
PROTK_API ProError ProUILabelShow(const char* dialog, const char* label);
PROTK_API ProError ProUILabelHide(const char* dialog, const char* label);

#ifdef __cplusplus
}
#endif

#endif
