#include "RenderArena.h"

#include <dirent.h>
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <tbb/global_control.h>
#include <tbb/parallel_for.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

namespace vlrsdk::trace {

namespace {

// The malloc arena glibc makes for a thread at its first allocation, which
// a oneTBB worker makes before it starts the next ones: 64 MiB on 64-bit
// systems, mapped twice as large while it is aligned.
constexpr std::size_t kMallocArenaMapping = std::size_t(128) << 20;

// Threads left to the rest of the process once the workers have started:
// a render thread that starts again, a thread of the host.
constexpr int kThreadsLeftFree = 2;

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

// The threads of this process, from /proc; -1 when it cannot be read.
int threadsOfProcess()
{
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks) return -1;
    int count = 0;
    while (const dirent* entry = readdir(tasks))
        if (entry->d_name[0] != '.') ++count;
    closedir(tasks);
    return count;
}

// Holds the threads that startableThreads starts until all are counted.
class ThreadGate {
public:
    static void* wait(void* gate)
    {
        auto* self = static_cast<ThreadGate*>(gate);
        std::unique_lock<std::mutex> lock(self->m_mutex);
        self->m_opened.wait(lock, [&] { return self->m_open; });
        return nullptr;
    }
    void open()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_open = true;
        }
        m_opened.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_opened;
    bool m_open = false;
};

// How many more threads can start now, counted up to `most` by starting
// them. A process-count limit (RLIMIT_NPROC, a container's pids limit)
// counts every thread of the account or the container, and oneTBB ends the
// process when a worker's start fails: only a start tells how many fit.
int startableThreads(int most)
{
    const int before = threadsOfProcess();
    ThreadGate gate;
    std::vector<pthread_t> started;
    started.reserve(std::size_t(most));
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) return 0;
    // Small stacks: the address space is counted on its own.
    pthread_attr_setstacksize(&attributes, std::size_t(256) << 10);
    for (int i = 0; i < most; ++i) {
        pthread_t thread;
        if (pthread_create(&thread, &attributes, &ThreadGate::wait, &gate) != 0) break;
        started.push_back(thread);
    }
    pthread_attr_destroy(&attributes);
    gate.open();
    for (pthread_t thread : started) pthread_join(thread, nullptr);
    // A joined thread still counts against the limit for a moment, until
    // the system has released it.
    if (before > 0)
        for (int tries = 0; tries < 1000 && threadsOfProcess() > before; ++tries)
            std::this_thread::sleep_for(std::chrono::microseconds(100));
    return int(started.size());
}

// Runs one task on each of `threads` threads at once, so that oneTBB starts
// its workers now; gives up waiting for them after a while (a busy machine
// starts them late, and the pass runs on those there are). Returns how many
// took part, or 0 when a worker could not be started.
int startWorkers(tbb::task_arena& arena, int threads)
{
    std::atomic<int> arrived{0};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    try {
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
    } catch (...) {
        return 0;
    }
    return arrived.load();
}

// Every arena in the process, Embree's own included, asks no more workers
// of oneTBB than `threads` - 1. Only ever lowered.
void limitParallelism(int threads)
{
    static int limited = std::numeric_limits<int>::max();
    if (threads >= limited) return;
    // The smallest limit holds; a larger one kept alive changes nothing.
    new tbb::global_control(tbb::global_control::max_allowed_parallelism, std::size_t(threads));
    limited = threads;
}

tbb::task_arena* newRenderArena()
{
    const int wanted = configuredRenderThreads() > 0 ? configuredRenderThreads()
                                                     : std::max(1, int(std::thread::hardware_concurrency()));
    int threads = wanted;
    const std::size_t left = addressSpaceLeft();
    if (left != std::numeric_limits<std::size_t>::max()) {
        // What starting a worker takes of the address space: its stack, its
        // guard page and its malloc arena.
        const std::size_t perWorker =
            tbb::global_control::active_value(tbb::global_control::thread_stack_size) +
            std::size_t(sysconf(_SC_PAGESIZE)) + kMallocArenaMapping;
        threads = int(std::min<std::size_t>(std::size_t(threads), 1 + left / perWorker));
    }
    // Room for twice the workers is no shortage: they start when first
    // needed, as oneTBB does by itself. Less room is kept for the workers
    // by starting them now, as many as leave a few threads to the rest.
    const int room = startableThreads(2 * (wanted - 1) + kThreadsLeftFree);
    const bool limited = threads < wanted || room < 2 * (wanted - 1) + kThreadsLeftFree;
    threads = std::min(threads, 1 + std::max(0, room - kThreadsLeftFree));
    if (!limited)
        return new tbb::task_arena(configuredRenderThreads() > 0 ? wanted : tbb::task_arena::automatic);
    for (;;) {
        limitParallelism(threads);
        auto* arena = new tbb::task_arena(threads);
        if (threads == 1) return arena;
        const int arrived = startWorkers(*arena, threads);
        if (arrived > 0) return arena;
        // A worker could not start: the room was taken meanwhile. The arena
        // may hold a task that waits for it for ever and is left as it is;
        // the next holds only the workers there are.
        threads = std::max(1, threads / 2);
    }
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
