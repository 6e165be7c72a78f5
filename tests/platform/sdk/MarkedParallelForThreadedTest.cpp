// The renderer's parallel loops under ThreadSanitizer with several threads:
// what the caller wrote reaches the tasks and their results reach the
// caller without a report, yet a race between two tasks is still reported,
// so the suppressions for oneTBB's own code do not hide the loops' bodies.
#include <gtest/gtest.h>

#include <tbb/task_arena.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "platform/sdk/src/trace/MarkedParallelFor.h"

namespace {

using vlrsdk::trace::markedParallelFor;

constexpr int kThreads = 4;

TEST(MarkedParallelForThreaded, HandsTheCallersDataOverAndTheResultsBack)
{
    tbb::task_arena arena(kThreads);
    std::vector<int> input(4096), output(input.size());
    arena.execute([&] {
        for (int round = 0; round < 16; ++round) {
            for (size_t i = 0; i < input.size(); ++i) input[i] = int(i) + round;
            markedParallelFor(size_t(0), input.size(), [&](size_t i) { output[i] = 2 * input[i]; });
            for (size_t i = 0; i < output.size(); ++i) ASSERT_EQ(output[i], 2 * (int(i) + round));
        }
    });
}

TEST(MarkedParallelForThreaded, ARaceBetweenTasksIsStillReported)
{
#ifndef VLRSDK_THREAD_SANITIZER
    GTEST_SKIP() << "only the thread sanitizer reports races";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            tbb::task_arena arena(kThreads);
            // Relaxed atomics order nothing for the sanitizer: each task
            // waits until a second thread runs tasks too, so the unguarded
            // additions surely come from two threads.
            std::atomic<int> threads{0};
            long shared = 0;
            arena.execute([&] {
                markedParallelFor(size_t(0), size_t(64), [&](size_t i) {
                    thread_local bool counted = false;
                    if (!counted) threads.fetch_add(1, std::memory_order_relaxed);
                    counted = true;
                    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
                    while (threads.load(std::memory_order_relaxed) < 2 &&
                           std::chrono::steady_clock::now() < giveUp) {
                    }
                    shared += long(i);
                });
            });
            std::exit(shared == 0 ? 1 : 0);
        },
        testing::ExitedWithCode(66), "ThreadSanitizer: data race");
#endif
}

}  // namespace
