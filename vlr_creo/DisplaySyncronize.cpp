/*
 * Wires the real steady clock and sleep into the pacer, and works out each wait from the gap since
 * the previous one ended.
 */
#include "vlr_creo/DisplaySyncronize.h"

#include <thread>
#include <utility>

#include "vlr/Assert.h"

namespace vlr_creo {

namespace {

std::uint64_t steadyNanoseconds()
{
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
}

void sleepFor(std::chrono::milliseconds duration)
{
    std::this_thread::sleep_for(duration);
}

}  // namespace

DisplaySyncronize::DisplaySyncronize(unsigned frameRate)
    : DisplaySyncronize(frameRate, steadyNanoseconds, sleepFor)
{
}

DisplaySyncronize::DisplaySyncronize(unsigned frameRate, Clock clock, Sleep sleep)
    : m_periodMs(0), m_clock(std::move(clock)), m_sleep(std::move(sleep))
{
    VLR_ASSERT(frameRate != 0);
    // Integer division truncates: a frameRate of 60 gives 16 ms, so requests pass at slightly
    // above 60 per second.
    m_periodMs = static_cast<int>(1000u / frameRate);
}

void DisplaySyncronize::wait()
{
    std::uint64_t now = m_clock();
    // On the first call, or when the clock reads earlier than before, nothing sleeps and only the
    // time is recorded.
    if (m_lastTime != 0 && now >= m_lastTime) {
        // Whole milliseconds rounded down: with a 16 ms period, a 9.9 ms gap counts as 9 and the
        // wait sleeps 7.
        const std::uint64_t elapsedMs = (now - m_lastTime) / 1'000'000;
        const auto period = static_cast<std::uint64_t>(m_periodMs);
        if (elapsedMs < period) {
            m_sleep(std::chrono::milliseconds(period - elapsedMs));
            now = m_clock();
        }
    }
    m_lastTime = now;
}

}  // namespace vlr_creo
