/*
 * Hooks of the headless host's Win32 stand-in: the answers of the save-file
 * dialog. Not part of Win32. ProTestReset forgets the answers.
 */
#ifndef PROTK_TESTING_WIN32TESTING_H
#define PROTK_TESTING_WIN32TESTING_H

#include "win32/commdlg.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Queues the answer of the next save-file dialog: the path the user chooses,
   or null for a cancel. A dialog without a queued answer is cancelled. */
PROTK_API void Win32TestQueueSaveFileAnswer(const wchar_t* path);

#ifdef __cplusplus
}
#endif

#endif
