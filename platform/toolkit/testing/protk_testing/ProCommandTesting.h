/*
 * Hooks of the headless host's commands: the application's text directory,
 * what was registered, the ribbon's buttons, and pressing a command as the
 * user does. Not part of the TOOLKIT. ProTestReset forgets every command and
 * button and makes the process's working directory the text directory.
 */
#ifndef PROTK_TESTING_PROCOMMANDTESTING_H
#define PROTK_TESTING_PROCOMMANDTESTING_H

#include <stddef.h>

#include "protk/ProCommand.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The directory where the command calls find the message file, icons and
   ribbon definition files of the application (UTF-8). */
PROTK_API void ProTestTextDirectorySet(const char* directory);

/* What ProCmdActionAdd registered under a name. */
typedef struct ProTestCommand {
    uiCmdCmdId id;
    uiCmdCmdActFn action;
    uiCmdAccessFn access;
    int priority;
    int allowInNonActiveWindow;
    int allowInAccessoryWindow;
    int designated; /* 1 once ProCmdDesignate succeeded */
} ProTestCommand;

/* PRO_TK_E_NOT_FOUND for a name not registered. */
PROTK_API ProError ProTestCommandGet(const char* name, ProTestCommand* command);

/* The registered commands' names, in the order they were registered: the
   name at index copied as by ProTestCommandTextGet. */
PROTK_API size_t ProTestCommandCount(void);
PROTK_API size_t ProTestCommandNameAt(size_t index, char* buffer, size_t size);

/* Texts of a registered command. */
typedef enum ProTestCommandText {
    PRO_TEST_COMMAND_LABEL, /* the message file's texts */
    PRO_TEST_COMMAND_HELP,
    PRO_TEST_COMMAND_DESCRIPTION,
    PRO_TEST_COMMAND_LABEL_KEY, /* the keys they were looked up by */
    PRO_TEST_COMMAND_HELP_KEY,
    PRO_TEST_COMMAND_DESCRIPTION_KEY,
    PRO_TEST_COMMAND_ICON /* the icon file name as given */
} ProTestCommandText;

/* Copies the text (UTF-8, zero-terminated, cut to size) into buffer and
   returns its full length; 0 and an empty buffer for an unknown command or
   a text it does not have. */
PROTK_API size_t ProTestCommandTextGet(const char* name, ProTestCommandText which, char* buffer, size_t size);

/* The buttons the loaded ribbon definition files placed, in file order:
   "TAB/GROUP/COMMAND" for index, copied as by ProTestCommandTextGet. */
PROTK_API size_t ProTestRibbonButtonCount(void);
PROTK_API size_t ProTestRibbonButtonAt(size_t index, char* buffer, size_t size);

/* The files the host looked up for the application in its text directory
   (message files, icons, ribbon files), once each: the path for index,
   copied as by ProTestCommandTextGet. */
PROTK_API size_t ProTestApplicationFileCount(void);
PROTK_API size_t ProTestApplicationFileAt(size_t index, char* buffer, size_t size);

/* The user presses the command: its access callback is asked and, only when
   it answers ACCESS_AVAILABLE, its action runs. PRO_TK_E_NOT_FOUND for a
   command not registered, PRO_TK_CANT_ACCESS for one not available, else
   the action's result. */
PROTK_API ProError ProTestCommandRun(const char* name);

#ifdef __cplusplus
}
#endif

#endif
