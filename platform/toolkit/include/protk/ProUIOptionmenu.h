/*
 * Option menus: a drop-down list of options, each with a narrow name (what
 * code addresses) and a wide label (what the user sees).
 */
#ifndef PROTK_PROUIOPTIONMENU_H
#define PROTK_PROUIOPTIONMENU_H

#include "protk/ProUI.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Replace the options' names or labels with count entries (copied); a
   selection that names no option any more is dropped. */
PROTK_API ProError ProUIOptionmenuNamesSet(const char* dialog, const char* menu, int count,
                                           const char* const* names);
PROTK_API ProError ProUIOptionmenuLabelsSet(const char* dialog, const char* menu, int count,
                                            const wchar_t* const* labels);
PROTK_API ProError ProUIOptionmenuDisable(const char* dialog, const char* menu);

/* The selected names, an array of *count strings for the caller to free with
   ProStringarrayFree; null with count 0 when nothing is selected. */
PROTK_API ProError ProUIOptionmenuSelectednamesGet(const char* dialog, const char* menu, int* count,
                                                   char*** names);
/* Selects the named options (one for a drop-down menu).
   PRO_TK_E_NOT_FOUND for a name that is no option; nothing changes then. */
PROTK_API ProError ProUIOptionmenuSelectednamesSet(const char* dialog, const char* menu, int count,
                                                   const char* const* names);
/* The label of the selected option, a copy for the caller to free with
   ProWstringFree. PRO_TK_E_NOT_FOUND when nothing is selected. */
PROTK_API ProError ProUIOptionmenuValueGet(const char* dialog, const char* menu, wchar_t** value);

/* Runs when the user chooses an option. */
PROTK_API ProError ProUIOptionmenuSelectActionSet(const char* dialog, const char* menu, ProUIAction action,
                                                  ProAppData appdata);

#ifdef __cplusplus
}
#endif

#endif
