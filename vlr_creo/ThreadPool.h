// A fixed set of worker threads, each with its own task, run together in
// cycles: run() wakes every worker once, wait() returns when all are idle
// again. Workers are made once and reused, so a cycle costs one wake-up per
// worker and no thread creation. Exceptions escaping a task are kept and
// handed back to the owner.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace vlr_creo {

class ThreadPool {
public:
    ThreadPool();
    // Waits for a running cycle, then stops and joins every worker.
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    // Starts one worker running task once per cycle; returns once the new
    // worker waits for a cycle. Call it only while no cycle runs.
    void addWorker(std::function<void()>&& task);

    // Starts a cycle after the previous one has ended and returns at once.
    // An exception kept from an earlier cycle is rethrown instead (it stays
    // kept until takeErrors).
    void run();
    // Blocks until every worker has finished the current cycle.
    void wait();
    // After the current cycle: the exceptions its tasks threw, oldest first.
    std::deque<std::exception_ptr> takeErrors();

    std::size_t workerCount() const { return m_workers.size(); }

private:
    void workerLoop(const std::function<void()>& task);

    // Touched only by the owner's thread.
    std::vector<std::thread> m_workers;

    std::mutex m_mutex;
    std::condition_variable m_startCondition;
    std::condition_variable m_doneCondition;
    // Workers idle in the current cycle; all of them when none runs.
    std::size_t m_doneCount = 0;
    bool m_stop = false;
    std::deque<std::exception_ptr> m_errors;
    // Counts the cycles started; a worker serves each value once.
    std::uint64_t m_cycle = 0;
};

}  // namespace vlr_creo
