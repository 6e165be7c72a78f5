/*
 * Host dialogs: creation, the modal loop, and the components placed on the
 * dialog's own grid.
 */
#ifndef PROTK_PROUIDIALOG_H
#define PROTK_PROUIDIALOG_H

#include "protk/ProUI.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Where the host first shows a dialog (ProUIDialogStartlocationSet). */
typedef enum ProUIStartlocation {
    PRO_UI_START_DEFAULT = 0,
    PRO_UI_START_TOP_LEFT = 1,
    PRO_UI_START_TOP_RIGHT = 2,
    PRO_UI_START_BOTTOM_LEFT = 3,
    PRO_UI_START_BOTTOM_RIGHT = 4,
    PRO_UI_START_CENTER = 5
} ProUIStartlocation;

/* Creates an empty dialog. resource names a dialog resource file; the
   headless host has none and refuses anything but null
   (PRO_TK_CANT_OPEN). PRO_TK_E_ALREADY_EXISTS while a dialog of that name
   exists. */
PROTK_API ProError ProUIDialogCreate(const char* dialog, const char* resource);

/* The dialog's position and size in pixels. */
PROTK_API ProError ProUIDialogReconfigure(const char* dialog, int x, int y, int width, int height);
PROTK_API ProError ProUIDialogStartlocationSet(const char* dialog, int location);
PROTK_API ProError ProUIDialogTitleSet(const char* dialog, const wchar_t* title);

/* The action run when the user closes the dialog's window; the component
   name it gets is the dialog's name. */
PROTK_API ProError ProUIDialogCloseActionSet(const char* dialog, ProUIAction action, ProAppData appdata);

/* Shows the dialog and runs its modal loop: the host runs the dialog's
   actions as the user acts, on this thread, until an action calls
   ProUIDialogExit for this dialog; then writes the exit status to *status
   and returns 0. A dialog opened from an action of another runs its own
   loop inside that action. PRO_TK_BAD_CONTEXT when the dialog's loop already
   runs. When the user can do nothing more and no exit came, the loop ends
   with PRO_TK_E_DEADLOCK and leaves *status alone. */
PROTK_API ProError ProUIDialogActivate(const char* dialog, int* status);

/* Ends the dialog's loop once the running action returns, with the given
   exit status; a later call before then replaces the status and also
   returns 0. PRO_TK_BAD_CONTEXT when the loop does not run. */
PROTK_API ProError ProUIDialogExit(const char* dialog, int status);

/* Removes the dialog and every component in it. PRO_TK_E_BUSY while its
   loop runs. */
PROTK_API ProError ProUIDialogDestroy(const char* dialog);

/* Components placed on the dialog's own grid. */
PROTK_API ProError ProUIDialogLabelAdd(const char* dialog, const char* label, const ProUIGridopts* grid);
PROTK_API ProError ProUIDialogLayoutAdd(const char* dialog, const char* layout, const ProUIGridopts* grid);
PROTK_API ProError ProUIDialogOptionmenuAdd(const char* dialog, const char* menu, const ProUIGridopts* grid);
PROTK_API ProError ProUIDialogSeparatorAdd(const char* dialog, const char* separator,
                                           const ProUIGridopts* grid);

#ifdef __cplusplus
}
#endif

#endif
