/*
 * Input panels: a field the user types into. The panel holds the text as
 * typed; its input type says how the typed getters read it.
 */
#ifndef PROTK_PROUIINPUTPANEL_H
#define PROTK_PROUIINPUTPANEL_H

#include "protk/ProUI.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A ProUIInputtype value; PRO_TK_BAD_INPUTS for any other. */
PROTK_API ProError ProUIInputpanelInputtypeSet(const char* dialog, const char* inputpanel, int type);

/* PRO_TK_TEXT_TOO_LONG for a text beyond the maximum length. */
PROTK_API ProError ProUIInputpanelWidestringSet(const char* dialog, const char* inputpanel,
                                                const wchar_t* text);
/* A copy of the text for the caller to free with ProWstringFree. */
PROTK_API ProError ProUIInputpanelWidestringGet(const char* dialog, const char* inputpanel, wchar_t** text);

/* Shows the number (as the shortest text that reads back the same). */
PROTK_API ProError ProUIInputpanelDoubleSet(const char* dialog, const char* inputpanel, double value);
/* Reads the text as a number. PRO_TK_BAD_INPUTS when it is not one
   (surrounding blanks are allowed). */
PROTK_API ProError ProUIInputpanelDoubleGet(const char* dialog, const char* inputpanel, double* value);
PROTK_API ProError ProUIInputpanelIntegerSet(const char* dialog, const char* inputpanel, int value);
/* Reads the text as a decimal int. PRO_TK_BAD_INPUTS when it is not one or
   does not fit. */
PROTK_API ProError ProUIInputpanelIntegerGet(const char* dialog, const char* inputpanel, int* value);

/* The most characters the user may type; 0 or less: no limit. */
PROTK_API ProError ProUIInputpanelMaxlenSet(const char* dialog, const char* inputpanel, int length);
/* The field's width in characters. */
PROTK_API ProError ProUIInputpanelColumnsSet(const char* dialog, const char* inputpanel, int columns);
/* The range of a double panel: a number the user types is brought into it
   when typed. Code may set any value. */
PROTK_API ProError ProUIInputpanelMindoubleSet(const char* dialog, const char* inputpanel, double value);
PROTK_API ProError ProUIInputpanelMaxdoubleSet(const char* dialog, const char* inputpanel, double value);
PROTK_API ProError ProUIInputpanelDisable(const char* dialog, const char* inputpanel);

/* Activate: the user pressed Enter in the field. Focus out: the user left
   the field. */
PROTK_API ProError ProUIInputpanelActivateActionSet(const char* dialog, const char* inputpanel,
                                                    ProUIAction action, ProAppData appdata);
PROTK_API ProError ProUIInputpanelFocusoutActionSet(const char* dialog, const char* inputpanel,
                                                    ProUIAction action, ProAppData appdata);

#ifdef __cplusplus
}
#endif

#endif
