/*
 * Tests the cycle of ThreadPool. Tasks added with addWorker run nothing until run starts a cycle,
 * and in that cycle each task runs once. wait returns after the cycle has ended. Exceptions from
 * tasks are collected, make the next run throw without starting, and are handed out and cleared by
 * takeErrors. Destroying the pool waits for a running cycle to finish.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <exception>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "vlr_creo/ThreadPool.h"

using vlr_creo::ThreadPool;

namespace {

// Rethrows a collected exception to read its text. Anything not derived from std::exception gives
// a fixed marker, so the int thrown below can be compared as a string too.
std::string messageOf(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& exception) {
        return exception.what();
    } catch (...) {
        return "not a std::exception";
    }
}

}  // namespace

TEST(ThreadPool, EveryWorkerRunsItsOwnTaskOncePerCycle)
{
    for (int workers : {1, 2, 7}) {
        ThreadPool pool;
        // Atomic counters, so the test thread's reads after wait need no locking of their own.
        std::vector<std::atomic<int>> runs(workers);
        for (int i = 0; i < workers; ++i) pool.addWorker([&runs, i] { ++runs[i]; });
        EXPECT_EQ(pool.workerCount(), static_cast<std::size_t>(workers));
        for (int i = 0; i < workers; ++i) EXPECT_EQ(runs[i], 0) << "adding a worker runs nothing";
        // After each of the 25 cycles every counter must equal the cycle number, which proves
        // exactly one run per worker per cycle.
        for (int cycle = 1; cycle <= 25; ++cycle) {
            pool.run();
            pool.wait();
            for (int i = 0; i < workers; ++i)
                ASSERT_EQ(runs[i], cycle) << workers << " workers, worker " << i;
        }
        EXPECT_TRUE(pool.takeErrors().empty());
    }
}

TEST(ThreadPool, WithoutWorkersACycleEndsAtOnce)
{
    ThreadPool pool;
    pool.run();
    pool.wait();
    EXPECT_TRUE(pool.takeErrors().empty());
}

TEST(ThreadPool, ExceptionsOfACycleAreCarriedBackAndTheOtherTasksStillRun)
{
    ThreadPool pool;
    std::atomic<int> good{0};
    std::atomic<bool> failing{true};
    // failing is read inside the tasks at each run, so the test can turn the throws off before the
    // last cycle without re-adding workers.
    pool.addWorker([&] {
        if (failing) throw std::runtime_error("band 0");
    });
    pool.addWorker([&] { ++good; });
    pool.addWorker([&] {
        if (failing) throw 42;  // not a std::exception: carried all the same
    });
    pool.run();
    pool.wait();
    EXPECT_EQ(good, 1);

    // A kept exception stops the next cycle from starting.
    EXPECT_ANY_THROW(pool.run());
    pool.wait();
    EXPECT_EQ(good, 1) << "no cycle started while errors were kept";

    std::deque<std::exception_ptr> errors = pool.takeErrors();
    ASSERT_EQ(errors.size(), 2u);
    // Compared as a multiset because the order in which workers' errors are stored is not fixed.
    const std::multiset<std::string> messages{messageOf(errors[0]), messageOf(errors[1])};
    EXPECT_EQ(messages, (std::multiset<std::string>{"band 0", "not a std::exception"}));
    EXPECT_TRUE(pool.takeErrors().empty());

    failing = false;
    pool.run();
    pool.wait();
    EXPECT_EQ(good, 2) << "clean again after takeErrors";
    EXPECT_TRUE(pool.takeErrors().empty());
}

TEST(ThreadPool, DestructionWaitsForTheRunningCycle)
{
    std::atomic<int> finished{0};
    {
        ThreadPool pool;
        for (int i = 0; i < 3; ++i) {
            pool.addWorker([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                ++finished;
            });
        }
        // There is no wait: the pool is destroyed mid-cycle. finished == 3 afterwards shows that
        // destruction let all three 20 ms tasks complete.
        pool.run();
    }
    EXPECT_EQ(finished, 3);
}
