// Progress on the terminal while the add-in renders: iterations done of
// the total, time elapsed and an estimate of the time left, which is left
// out while no new iterations arrive (rendering held or stopped). On a terminal
// one line is redrawn; otherwise a line is printed now and then.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <ostream>

namespace vlr_host {

class ProgressDisplay {
public:
    ProgressDisplay(std::ostream& out, bool redraw, std::uint64_t total);

    // iterations: none when they cannot be counted; frames are the images
    // the window received.
    void update(std::optional<std::uint64_t> iterations, std::uint64_t frames, double elapsedSeconds);
    // Ends the redrawn line.
    void finish();

private:
    std::ostream& m_out;
    bool m_redraw;
    std::uint64_t m_total;
    bool m_drawn = false;
    double m_lastShown = -1.0;
    std::uint64_t m_lastQuarter = 0;
    // The iterations last counted and when they changed.
    std::optional<std::uint64_t> m_lastIterations;
    double m_lastChange = 0.0;
};

}  // namespace vlr_host
