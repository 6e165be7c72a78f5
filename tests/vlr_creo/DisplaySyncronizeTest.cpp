#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "vlr/Assert.h"
#include "vlr_creo/DisplaySyncronize.h"

using vlr_creo::DisplaySyncronize;
using namespace std::chrono_literals;

namespace {

// A clock that only moves when told to, or by the sleeps it is asked for.
class FakeClock {
public:
    DisplaySyncronize pacer(unsigned frameRate)
    {
        return DisplaySyncronize(
            frameRate, [this] { return m_now; },
            [this](std::chrono::milliseconds duration) {
                m_sleeps.push_back(duration.count());
                m_now += static_cast<std::uint64_t>(duration.count()) * 1'000'000;
            });
    }
    void advanceMs(std::uint64_t ms) { m_now += ms * 1'000'000; }
    void advanceNs(std::uint64_t ns) { m_now += ns; }
    std::vector<long> takeSleeps() { return std::exchange(m_sleeps, {}); }
    std::uint64_t nowMs() const { return m_now / 1'000'000; }

private:
    std::uint64_t m_now = 5'000'000'000;  // an arbitrary uptime
    std::vector<long> m_sleeps;
};

}  // namespace

TEST(DisplaySyncronize, PeriodIsWholeMillisecondsOfTheFrameRate)
{
    const struct {
        unsigned rate;
        int period;
    } cases[] = {{30, 33}, {1, 1000}, {60, 16}, {1000, 1}, {1001, 0}, {4000000000u, 0}};
    for (const auto& c : cases) EXPECT_EQ(DisplaySyncronize(c.rate).periodMs(), c.period) << c.rate;
    EXPECT_THROW(DisplaySyncronize(0), vlr::AssertionError);
}

TEST(DisplaySyncronize, SleepsForWhatIsLeftOfThePeriod)
{
    FakeClock clock;
    DisplaySyncronize pacer = clock.pacer(30);
    pacer.wait();
    EXPECT_TRUE(clock.takeSleeps().empty()) << "the first call never sleeps";

    clock.advanceMs(5);
    pacer.wait();
    EXPECT_EQ(clock.takeSleeps(), std::vector<long>{28});

    clock.advanceMs(40);
    pacer.wait();
    EXPECT_TRUE(clock.takeSleeps().empty()) << "a late call does not sleep";

    clock.advanceNs(32'999'999);  // 32.999999 ms count as 32
    pacer.wait();
    EXPECT_EQ(clock.takeSleeps(), std::vector<long>{1});

    DisplaySyncronize unpaced = clock.pacer(2000);
    unpaced.wait();
    unpaced.wait();
    EXPECT_TRUE(clock.takeSleeps().empty());
}

TEST(DisplaySyncronize, BackToBackRequestsKeepTheConfiguredRate)
{
    // Measured from the end of the previous wait: requests that come right
    // after each other get one period each, not every other one for free.
    FakeClock clock;
    DisplaySyncronize pacer = clock.pacer(30);
    pacer.wait();
    const std::uint64_t start = clock.nowMs();
    for (int i = 0; i < 10; ++i) pacer.wait();
    EXPECT_EQ(clock.takeSleeps(), std::vector<long>(10, 33));
    EXPECT_EQ(clock.nowMs() - start, 330u);
}

TEST(DisplaySyncronize, RealClockPacesBackToBackRequests)
{
    DisplaySyncronize pacer(50);  // 20 ms
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 6; ++i) pacer.wait();
    // Lower bound only: five full periods at least, however slow the machine.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 100ms);
}
