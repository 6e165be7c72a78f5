/*
 * Hooks of the headless host's Win32 stand-in: the answers of the common
 * dialogs. Not part of Win32. ProTestReset forgets the answers.
 */
#ifndef PROTK_TESTING_WIN32TESTING_H
#define PROTK_TESTING_WIN32TESTING_H

#include <stddef.h>

#include "win32/commdlg.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Queues the answer of the next save-file dialog: the path the user chooses,
   or null for a cancel. A dialog without a queued answer is cancelled. */
PROTK_API void Win32TestQueueSaveFileAnswer(const wchar_t* path);

/* Queues the answer of the next open-file dialog: the path the user chooses
   (L"" for an empty choice), or null for a cancel. A dialog without a queued
   answer is cancelled; so is one whose filter does not let the user pick the
   queued path. */
PROTK_API void Win32TestQueueOpenFileAnswer(const wchar_t* path);

/* Queues the answer of the next colour chooser: chosen non-zero with the
   colour the user picks, or 0 for a cancel. A chooser without a queued
   answer is cancelled. */
PROTK_API void Win32TestQueueColorAnswer(int chosen, COLORREF color);

/* Answers queued for each kind of dialog and not yet taken by one. */
PROTK_API size_t Win32TestPendingSaveFileAnswers(void);
PROTK_API size_t Win32TestPendingOpenFileAnswers(void);
PROTK_API size_t Win32TestPendingColorAnswers(void);

#ifdef __cplusplus
}
#endif

#endif
