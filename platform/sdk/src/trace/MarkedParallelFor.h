// tbb::parallel_for with its hand-overs marked for ThreadSanitizer. oneTBB
// passes tasks to its workers and joins them inside its library, which is
// not instrumented: unmarked, every read a worker makes of what the caller
// wrote, and every use the caller makes of the workers' results, reads as
// a race, and a suppression wide enough to hide those hides real races
// between the tasks as well. The marks order the caller's work before the
// loop before every task, and every task before the caller's work after
// it; tasks stay unordered among themselves, as they run.
#pragma once

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#if defined(__SANITIZE_THREAD__)
#define VLRSDK_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define VLRSDK_THREAD_SANITIZER 1
#endif
#endif

#ifdef VLRSDK_THREAD_SANITIZER
#include <sanitizer/tsan_interface.h>
#endif

namespace vlrsdk::trace {

template <typename Range, typename Body>
void markedParallelFor(const Range& range, const Body& body)
{
#ifdef VLRSDK_THREAD_SANITIZER
    char start = 0, end = 0;
    __tsan_release(&start);
    tbb::parallel_for(range, [&](const Range& part) {
        __tsan_acquire(&start);
        body(part);
        __tsan_release(&end);
    });
    __tsan_acquire(&end);
#else
    tbb::parallel_for(range, body);
#endif
}

// body(i) for every i in [first, last), as tbb::parallel_for(first, last,
// body) does.
template <typename Index, typename Body>
void markedParallelFor(Index first, Index last, const Body& body)
{
    markedParallelFor(tbb::blocked_range<Index>(first, last, 1), [&](const tbb::blocked_range<Index>& part) {
        for (Index i = part.begin(); i != part.end(); ++i) body(i);
    });
}

}  // namespace vlrsdk::trace
