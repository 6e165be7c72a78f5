/*
 * Each worker holds the mutex except while its task runs. It counts itself idle, sleeps until
 * m_cycle changes or m_stop is set, runs its task and records any exception. run resets the idle
 * count and bumps the cycle; wait blocks until every worker is idle again. The destructor waits,
 * stops and joins.
 */
#include "vlr_creo/ThreadPool.h"

#include <string>
#include <system_error>
#include <utility>

#include "vlr_creo/Log.h"

namespace vlr_creo {

ThreadPool::ThreadPool() = default;

ThreadPool::~ThreadPool()
{
    try {
        // Waiting before m_stop is set matters: a worker that has not yet seen a new cycle would
        // otherwise see the stop first and skip its task.
        wait();
        std::lock_guard lock(m_mutex);
        m_stop = true;
    } catch (const std::exception& exception) {
        logException(exception);
    }
    // Notified after the try, so workers wake even when wait or locking threw. Each join failure
    // is logged on its own, and the other workers are still joined.
    m_startCondition.notify_all();
    for (std::thread& worker : m_workers) {
        try {
            worker.join();
        } catch (const std::exception& exception) {
            logException(exception);
        }
    }
}

void ThreadPool::addWorker(std::function<void()>&& task)
{
    // Room first: a thread that started must never be dropped unjoined.
    m_workers.reserve(m_workers.size() + 1);
    try {
        m_workers.emplace_back([this, task = std::move(task)] { workerLoop(task); });
    } catch (const std::system_error& e) {
        throw std::system_error(e.code(), "cannot start a worker thread");
    }
    // The new worker counts itself idle as its first step, so this returns once it is ready for
    // the next run.
    wait();
}

void ThreadPool::run()
{
    wait();
    {
        std::lock_guard lock(m_mutex);
        if (!m_errors.empty()) std::rethrow_exception(m_errors.front());
        // The idle count is reset under the same lock that bumps the cycle, so no woken worker is
        // counted against the old cycle.
        m_doneCount = 0;
        ++m_cycle;
    }
    m_startCondition.notify_all();
}

void ThreadPool::wait()
{
    std::unique_lock lock(m_mutex);
    m_doneCondition.wait(lock, [this] { return m_doneCount == m_workers.size(); });
}

std::deque<std::exception_ptr> ThreadPool::takeErrors()
{
    wait();
    std::lock_guard lock(m_mutex);
    return std::exchange(m_errors, {});
}

void ThreadPool::workerLoop(const std::function<void()>& task)
{
    std::unique_lock lock(m_mutex);
    // A worker added late starts from the current cycle and never runs one that began before it.
    std::uint64_t served = m_cycle;
    for (;;) {
        ++m_doneCount;
        m_doneCondition.notify_one();
        m_startCondition.wait(lock, [&] { return m_stop || m_cycle != served; });
        if (m_stop) return;
        served = m_cycle;
        lock.unlock();
        std::exception_ptr error;
        try {
            task();
        } catch (...) {
            error = std::current_exception();
        }
        lock.lock();
        // The error is recorded before the worker counts itself idle, so takeErrors after wait
        // always sees it.
        if (error) m_errors.push_back(std::move(error));
    }
}

}  // namespace vlr_creo
