/*
 * The host's dialog toolkit: what every dialog call shares.
 *
 * A dialog is built in code: components are placed on the host's grid and
 * addressed by the pair (dialog name, component name). Component names are
 * unique within their dialog; layouts are parents, not name spaces. Names
 * are narrow strings, texts shown to the user wide strings. Every call
 * returns a status (ProToolkit.h); the common failures are
 *   PRO_TK_BAD_INPUTS     a null name, text or output, a negative count;
 *   PRO_TK_E_NOT_FOUND    no such dialog, or no such component in it;
 *   PRO_TK_INVALID_TYPE   the component is of another kind than the call's;
 *   PRO_TK_E_ALREADY_EXISTS  a dialog or component of that name exists.
 * Setting a value from code never runs an action; only the user does that.
 * The dialog calls belong to the host's user-interface thread.
 */
#ifndef PROTK_PROUI_H
#define PROTK_PROUI_H

#include <wchar.h>

#include "protk/ProToolkit.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Where a component sits on its parent's grid, in the host's order. The
   attach and resize fields are flags (1 or 0); an offset of -1 means none. */
typedef struct ProUIGridopts {
    int row;
    int column;
    int horizontalCells;
    int verticalCells;
    int attachTop;
    int attachBottom;
    int attachLeft;
    int attachRight;
    int horizontalResize;
    int verticalResize;
    int topOffset;
    int bottomOffset;
    int leftOffset;
    int rightOffset;
} ProUIGridopts;

/* A host action: the host calls it with the dialog and component names the
   user acted on and the application data it was registered with. Actions of
   a dialog run inside its ProUIDialogActivate, on the same thread. */
typedef void (*ProUIAction)(const char* dialog, const char* component, ProAppData appdata);

/* A position in a drawing area, in pixels from its top left corner. */
typedef struct ProUIPoint {
    int x;
    int y;
} ProUIPoint;

/* A rectangle in a drawing area: its top left corner and its size. */
typedef struct ProUIRectangle {
    int x;
    int y;
    int width;
    int height;
} ProUIRectangle;

/* What an input panel or a spin box takes. Input panels start as
   PRO_UI_INPUT_WSTRING, spin boxes as PRO_UI_INPUT_INTEGER. */
typedef enum ProUIInputtype {
    PRO_UI_INPUT_WSTRING = 1,
    PRO_UI_INPUT_INTEGER = 2,
    PRO_UI_INPUT_DOUBLE = 3
} ProUIInputtype;

/* Frees an array of count strings that a dialog call returned (selected
   names); the strings go with it. PRO_TK_BAD_INPUTS for a pointer the host
   did not hand out (or already took back) or a count other than the one it
   was handed out with; nothing is freed then. A null array with count 0 is
   accepted. */
PROTK_API ProError ProStringarrayFree(char** array, int count);

/* Frees a wide string that a dialog call returned (a cell text, an input
   panel's text, an option menu's value). PRO_TK_BAD_INPUTS for a pointer the
   host did not hand out or already took back. */
PROTK_API ProError ProWstringFree(wchar_t* text);

#ifdef __cplusplus
}
#endif

#endif
