/*
 * Test hooks of the renderer stand-in: a log of every API call with its
 * arguments, failure injection and object accounting. Not part of the
 * renderer API; product code never includes this header.
 */
#ifndef VLR_VLR_TESTING_H
#define VLR_VLR_TESTING_H

#include <stddef.h>

#include "vlrsdk/vlr.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Clears the call log, the injected failures and the registered plug-ins
   (ids start again at 0), offers the CPU alone again with the default device
   names, and numbers handles in the call log from #1 again. Objects stay. */
VLR_API void vlrTestReset(void);

/* Call log (off until enabled): one line per API call, "name(arg, arg,
   ...)". Handles are printed as "#<id>" where id counts objects in creation
   order from 1 since the last reset ("null", or "invalid" for a handle that
   names no object); strings in double quotes; floats with %g; flags, info
   keys and parameter ids in hex (0x1A); data pointers as "data", out
   pointers as "out"; matrices and id lists as [a, b, ...]. */
VLR_API void vlrTestSetCallLogEnabled(int enabled);
VLR_API size_t vlrTestCallCount(void);
/* Copies entry index (zero-terminated) into buffer; returns the full length. */
VLR_API size_t vlrTestCallAt(size_t index, char* buffer, size_t size);
VLR_API void vlrTestClearCallLog(void);
/* Removes the first count entries (those a reader has taken); the entries
   after them move to the front. Lets a reader keep the log short while calls
   go on being recorded. */
VLR_API void vlrTestDropCalls(size_t count);

/* The nth (1-based, counted from this call) call of the named function
   returns status instead of doing its work. count 0 means every call from
   the nth on. */
VLR_API void vlrTestInjectFailure(const char* function, unsigned nth, int status, unsigned count);

/* Devices the stand-in offers: bit mask of creation flags (default 0x10, the
   CPU) and the name reported for a flag ("" reports size 0). */
VLR_API void vlrTestSetDevices(unsigned creationFlagsMask);
VLR_API void vlrTestSetDeviceName(unsigned creationFlag, const char* name);

/* Objects created and not yet deleted by the caller (all kinds). */
VLR_API size_t vlrTestLiveObjectCount(void);

/* Meshes alive, whoever holds them (a shape, the scenes it is attached to,
   a pass under way, the tracer's acceleration structures), and their vertex
   and index bytes. */
VLR_API size_t vlrTestLiveMeshCount(void);
VLR_API size_t vlrTestLiveGeometryBytes(void);

#ifdef __cplusplus
}
#endif

#endif
