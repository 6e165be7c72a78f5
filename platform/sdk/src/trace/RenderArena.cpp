#include "RenderArena.h"

#include <sys/resource.h>
#include <unistd.h>

#include <tbb/global_control.h>
#include <tbb/parallel_for.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <new>
#include <thread>

namespace vlrsdk::trace {

namespace {

// The malloc arena glibc makes for a thread at its first allocation, which
// a oneTBB worker makes before it starts the next ones: 64 MiB on 64-bit
// systems, mapped twice as large while it is aligned.
constexpr std::size_t kMallocArenaMapping = std::size_t(128) << 20;

// Bytes of address space left under RLIMIT_AS; SIZE_MAX without a limit.
std::size_t addressSpaceLeft()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return std::numeric_limits<std::size_t>::max();
    unsigned long long pages = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%llu", &pages) != 1) pages = 0;
        std::fclose(statm);
    }
    const unsigned long long used = pages * static_cast<unsigned long long>(sysconf(_SC_PAGESIZE));
    return limit.rlim_cur > used ? std::size_t(limit.rlim_cur - used) : 0;
}

// Runs one task on each of `threads` threads at once, so that oneTBB starts
// its workers now; gives up waiting for them after a while (a busy machine
// starts them late, and the pass runs on those there are).
void startWorkers(tbb::task_arena& arena, int threads)
{
    std::atomic<int> arrived{0};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    arena.execute([&] {
        tbb::parallel_for(
            0, threads, 1,
            [&](int) {
                arrived.fetch_add(1);
                while (arrived.load() < threads && std::chrono::steady_clock::now() < deadline)
                    std::this_thread::yield();
            },
            tbb::simple_partitioner());
    });
}

tbb::task_arena* newRenderArena()
{
    const int wanted = configuredRenderThreads() > 0 ? configuredRenderThreads()
                                                     : std::max(1, int(std::thread::hardware_concurrency()));
    const std::size_t left = addressSpaceLeft();
    if (left == std::numeric_limits<std::size_t>::max())
        return new tbb::task_arena(configuredRenderThreads() > 0 ? wanted : tbb::task_arena::automatic);

    // What starting a worker takes of the address space: its stack, its
    // guard page and its malloc arena.
    const std::size_t perWorker = tbb::global_control::active_value(tbb::global_control::thread_stack_size) +
                                  std::size_t(sysconf(_SC_PAGESIZE)) + kMallocArenaMapping;
    const int threads = int(std::min<std::size_t>(std::size_t(wanted), 1 + left / perWorker));
    // Every arena in the process, Embree's own included, asks no more
    // workers of oneTBB than were started here.
    static tbb::global_control* limit = nullptr;
    if (threads < wanted && !limit)
        limit = new tbb::global_control(tbb::global_control::max_allowed_parallelism, std::size_t(threads));
    auto* arena = new tbb::task_arena(threads);
    try {
        if (threads > 1) startWorkers(*arena, threads);
    } catch (...) {
        // A worker that could not start: the room was taken meanwhile.
        throw std::bad_alloc();
    }
    return arena;
}

}  // namespace

int configuredRenderThreads()
{
    const char* value = std::getenv("VLR_SDK_THREADS");
    const int threads = value ? std::atoi(value) : 0;
    return threads > 0 ? threads : 0;
}

tbb::task_arena& renderArena()
{
    static tbb::task_arena* arena = newRenderArena();
    return *arena;
}

}  // namespace vlrsdk::trace
