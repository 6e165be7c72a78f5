/*
 * Host graphics windows, addressed by integer ids.
 */
#ifndef PROTK_PROWINDOW_H
#define PROTK_PROWINDOW_H

#include "protk/ProToolkit.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Writes the id of the current graphics window. PRO_TK_BAD_INPUTS for a null
   output, PRO_TK_E_NOT_FOUND when no window is open. */
PROTK_API ProError ProWindowCurrentGet(int* windowId);

/* Makes the window current. PRO_TK_E_NOT_FOUND for an unknown id. */
PROTK_API ProError ProWindowActivate(int windowId);

/* Asks the host to redraw the window. PRO_TK_E_NOT_FOUND for an unknown id. */
PROTK_API ProError ProWindowRepaint(int windowId);

#ifdef __cplusplus
}
#endif

#endif
