// The progress line: its estimate of the time left.
#include <gtest/gtest.h>

#include <sstream>

#include "ProgressDisplay.h"

namespace vlr_host {
namespace {

// The last line printed after the updates (iterations, seconds elapsed).
std::string lastLine(const std::vector<std::pair<std::uint64_t, double>>& updates)
{
    std::ostringstream out;
    ProgressDisplay progress(out, false, 100);
    for (const auto& [iterations, elapsed] : updates) progress.update(iterations, 0, elapsed);
    std::string text = out.str();
    text.pop_back();
    return text.substr(text.rfind('\n') + 1);
}

TEST(ProgressDisplayTest, TheTimeLeftIsEstimatedOnlyWhileIterationsArrive)
{
    const struct {
        std::vector<std::pair<std::uint64_t, double>> updates;
        const char* expected;
    } cases[] = {
        {{{10, 1.0}}, "rendering: 10/100 iterations, 1.0 s elapsed, about 9.0 s left"},
        {{{10, 1.0}, {30, 3.0}}, "rendering: 30/100 iterations, 3.0 s elapsed, about 7.0 s left"},
        // Rendering stopped at 10: the time left would only grow.
        {{{10, 1.0}, {10, 12.0}}, "rendering: 10/100 iterations, 12 s elapsed, no new iteration for 11 s"},
        // Slow iterations: a pause of a few of them is no stall.
        {{{1, 20.0}, {1, 50.0}}, "rendering: 1/100 iterations, 50 s elapsed, about 4950 s left"},
        {{{0, 1.0}, {0, 30.0}}, "rendering: 0/100 iterations, 30 s elapsed"},
    };
    for (const auto& c : cases) EXPECT_EQ(lastLine(c.updates), c.expected);
}

}  // namespace
}  // namespace vlr_host
