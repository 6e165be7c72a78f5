// The oneTBB arena that every parallel loop of the renderer runs in, BVH
// builds included. oneTBB starts its worker threads from one another and
// ends the process when such a start fails; a start that fails in a task's
// hand-over leaves the task waiting, and the Embree scene that handed it
// over then waits for it for ever when released. Where the room for threads
// is short (an address-space limit, a limit on the account's or the
// container's processes) the workers are therefore started at once, only
// as many as the room holds with a few threads to spare, and oneTBB starts
// no more; with room for twice as many nothing changes.
#pragma once

#include <tbb/task_arena.h>

namespace vlrsdk::trace {

// Worker threads asked for through VLR_SDK_THREADS (the thread-sanitizer
// tests use 4); 0: all cores.
int configuredRenderThreads();

// Made at the first call and never destroyed: a render thread of the host
// may still be ending while the process tears down its statics. Runs on the
// workers that could start, down to none (the calling thread alone).
tbb::task_arena& renderArena();

}  // namespace vlrsdk::trace
