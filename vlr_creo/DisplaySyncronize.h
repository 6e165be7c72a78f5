// Paces the host's image requests to the display frame rate by sleeping on
// the host's thread.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace vlr_creo {

class DisplaySyncronize {
public:
    // Monotonic time in nanoseconds, and a sleep.
    using Clock = std::function<std::uint64_t()>;
    using Sleep = std::function<void(std::chrono::milliseconds)>;

    // frameRate must not be 0; above 1000 the period is 0 and nothing sleeps.
    explicit DisplaySyncronize(unsigned frameRate);
    // With another clock and sleep, for tests.
    DisplaySyncronize(unsigned frameRate, Clock clock, Sleep sleep);

    // Sleeps for what is left of the period since the previous wait ended;
    // the first call returns at once. Measuring from the end of the previous
    // wait (after its sleep) keeps back-to-back requests at the configured
    // rate instead of letting every other one through without a pause.
    void wait();

    int periodMs() const { return m_periodMs; }

private:
    int m_periodMs;
    // Clock reading when the previous wait ended; 0 before the first.
    std::uint64_t m_lastTime = 0;
    Clock m_clock;
    Sleep m_sleep;
};

}  // namespace vlr_creo
