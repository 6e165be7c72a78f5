#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

#include "vlr_creo/ThreadPool.h"

// Workers write their own slots of shared data in each cycle and the owner
// reads all of them after wait: the pool's cycle must order those accesses,
// errors included.
TEST(ThreadPoolThreaded, CyclesOrderTheWorkersWritesBeforeTheOwnersReads)
{
    const int workers = static_cast<int>(std::max(2u, std::thread::hardware_concurrency())) + 2;
    std::vector<int> slots(workers, 0);
    int cycle = 0;  // written by the owner between cycles only
    vlr_creo::ThreadPool pool;
    for (int i = 0; i < workers; ++i) {
        pool.addWorker([&, i] {
            slots[i] = cycle * 10 + i;
            if (cycle % 7 == 3 && i == 1) throw std::runtime_error("cycle failed");
        });
    }
    for (cycle = 1; cycle <= 300; ++cycle) {
        pool.run();
        pool.wait();
        for (int i = 0; i < workers; ++i) ASSERT_EQ(slots[i], cycle * 10 + i);
        const auto errors = pool.takeErrors();
        ASSERT_EQ(errors.size(), cycle % 7 == 3 ? 1u : 0u) << "cycle " << cycle;
    }
}
