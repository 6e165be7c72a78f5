/*
 * Control hooks of the headless host: windows, the call log, failure
 * injection and the state the add-in left with the host. Not part of the
 * TOOLKIT; only tests, the host driver and the host program see this folder.
 */
#ifndef PROTK_TESTING_PROHOSTTESTING_H
#define PROTK_TESTING_PROHOSTTESTING_H

#include <stddef.h>

#include "protk/ProAdvancedRenderer.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Back to the state after load: one window (id 1, current), no registered
   callbacks, an empty call log that is on, no injected failures, no end
   request, pixel format hint PRO_PIXEL_RGB, no appearances or surface
   properties, no lights or cameras, no host arrays (pointers still held
   are refused from then on), no queued chooser answers, no dialogs, dialog
   scripts or texts handed out by dialog calls (ProUITesting.h). */
PROTK_API void ProTestReset(void);

/* Call log: one line per TOOLKIT call (and per Win32 stand-in call),
   "name(arg, arg, ...)". Ints and doubles in decimal, names and wide
   strings in quotes, other pointer arguments as "null" or "ptr"; dialog
   calls show grid records as {14 ints} and name lists as ["a" "b"]. On
   after load and after ProTestReset; while off, calls are not recorded. */
PROTK_API void ProTestSetCallLogEnabled(int enabled);
PROTK_API size_t ProTestCallCount(void);
/* Copies entry index (zero-terminated, cut to size) into buffer; returns the
   entry's full length. */
PROTK_API size_t ProTestCallAt(size_t index, char* buffer, size_t size);
PROTK_API void ProTestClearCallLog(void);

/* From the nth call (1-based, counted from now) of the named function on,
   count calls return status instead of doing their work; count 0 means every
   call from the nth on. */
PROTK_API void ProTestInjectFailure(const char* function, unsigned nth, int status, unsigned count);

/* The same, counting only the calls of the function on the named component
   (for a call on a dialog itself: the dialog's name). */
PROTK_API void ProTestInjectFailureOn(const char* function, const char* component, unsigned nth, int status,
                                      unsigned count);

/* Opens a graphics window and returns its id; it does not become current. */
PROTK_API int ProTestWindowCreate(void);
/* Closes a window; a bound renderer first gets its close callback. The
   lowest remaining id becomes current if the closed one was. */
PROTK_API ProError ProTestWindowClose(int windowId);
PROTK_API ProError ProTestWindowSetCurrent(int windowId);

/* The pixel format hint passed to the init callback. */
PROTK_API void ProTestSetPixelFormatHint(int hint);

/* Copies the registered callbacks; PRO_TK_E_NOT_FOUND when none are. */
PROTK_API ProError ProTestRendererCallbacksGet(ProARRendererCallbacks* callbacks);
/* The window's renderer handle, made by its first ProTkAdvancedRendererSet
   (1); null before that or for an unknown window. */
PROTK_API void* ProTestRendererHandleGet(int windowId);
/* 1 while the add-in is the window's renderer. */
PROTK_API int ProTestRendererBound(int windowId);

/* 1 once ProEngineerEnd has been called. */
PROTK_API int ProTestEndRequested(void);

#ifdef __cplusplus
}
#endif

#endif
