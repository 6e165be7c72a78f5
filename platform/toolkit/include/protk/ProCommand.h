/*
 * Commands of the host's user interface: a named action that an application
 * registers with its callbacks, designates with texts from its message file,
 * gives an icon, and places on the ribbon through a ribbon definition file.
 *
 * Files named by these calls (message file, icon, ribbon definition file)
 * are relative names, looked up in the application's text directory.
 */
#ifndef PROTK_PROCOMMAND_H
#define PROTK_PROCOMMAND_H

#include <wchar.h>

#include "protk/ProToolkit.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A registered command, as the host hands it out; opaque. */
typedef struct uiCmdCmdOpaque* uiCmdCmdId;
/* What the user's operation carried to the command; opaque. */
typedef struct uiCmdValueOpaque uiCmdValue;

/* Access states that a command's access callback reports. Only an available
   command runs when the user presses it. */
typedef enum uiCmdAccessState { ACCESS_UNAVAILABLE = 1, ACCESS_AVAILABLE = 3 } uiCmdAccessState;

/* How the host asks for the access state; not interpreted here. */
typedef int uiCmdAccessMode;

/* Runs the command; the result is a status, 0 for success. */
typedef int (*uiCmdCmdActFn)(uiCmdCmdId command, uiCmdValue* value, void* data);
/* The command's access state (a uiCmdAccessState) at this moment. */
typedef int (*uiCmdAccessFn)(uiCmdAccessMode mode);

/* Registers the command `name` with its action and access callbacks and its
   priority; the two flags allow it while a window other than the active one,
   or an accessory window, has the focus. Writes the command's id.
   PRO_TK_BAD_INPUTS for a null or empty name, a missing callback or output,
   PRO_TK_E_ALREADY_EXISTS for a name that is registered already. */
PROTK_API ProError ProCmdActionAdd(const char* name, uiCmdCmdActFn action, int priority, uiCmdAccessFn access,
                                   ProBoolean allowInNonActiveWindow, ProBoolean allowInAccessoryWindow,
                                   uiCmdCmdId* command);

/* Gives the command its label, one-line help and description: the keys are
   looked up in the message file. PRO_TK_BAD_INPUTS for a null argument,
   PRO_TK_E_NOT_FOUND for an unknown command, PRO_TK_CANT_OPEN for a message
   file that cannot be read (missing, not a regular file, larger than 1 MiB),
   PRO_TK_INVALID_FILE for one with a line that is neither a "KEY = TEXT"
   entry nor a comment, PRO_TK_MSG_NOT_FOUND for a key it does not hold. */
PROTK_API ProError ProCmdDesignate(uiCmdCmdId command, const char* labelKey, const char* helpKey,
                                   const char* descriptionKey, const wchar_t* messageFile);

/* Gives the command an icon image file. PRO_TK_BAD_INPUTS for a null
   argument, PRO_TK_E_NOT_FOUND for an unknown command or a missing file,
   PRO_TK_CANT_OPEN for a file that cannot be read (not a regular file,
   larger than 4 MiB), PRO_TK_INVALID_FILE for a file that is not a PNG
   image. */
PROTK_API ProError ProCmdIconSet(uiCmdCmdId command, const char* iconFile);

/* Loads a ribbon definition file, which places registered commands on the
   ribbon: a text file of "tab NAME [LABEL]", "group NAME [LABEL]" and
   "button COMMAND" lines, blank lines and "#" comments. PRO_TK_BAD_INPUTS for a null name, PRO_TK_CANT_OPEN
   for a file that cannot be read (missing, not a regular file, larger than 1 MiB), PRO_TK_INVALID_FILE for
   one that does not follow the format, PRO_TK_E_NOT_FOUND for one that names a command not registered; a
   refused file places nothing. */
PROTK_API ProError ProRibbonDefinitionfileLoad(const wchar_t* file);

#ifdef __cplusplus
}
#endif

#endif
