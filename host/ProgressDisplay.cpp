#include "ProgressDisplay.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace vlr_host {

namespace {

// No new iteration for this long (and for three times the mean time an
// iteration took): the estimate would only grow, so none is given.
constexpr double kStalledSeconds = 2.0;

std::string seconds(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, value < 10.0 ? "%.1f s" : "%.0f s", value);
    return text;
}

}  // namespace

ProgressDisplay::ProgressDisplay(std::ostream& out, bool redraw, std::uint64_t total)
    : m_out(out), m_redraw(redraw), m_total(std::max<std::uint64_t>(total, 1))
{
}

void ProgressDisplay::update(std::optional<std::uint64_t> iterations, std::uint64_t frames,
                             double elapsedSeconds)
{
    std::string line;
    std::uint64_t quarter = 0;
    if (iterations) {
        const std::uint64_t done = std::min(*iterations, m_total);
        quarter = done * 4 / m_total;
        line = "rendering: " + std::to_string(done) + "/" + std::to_string(m_total) + " iterations, " +
               seconds(elapsedSeconds) + " elapsed";
        if (*iterations != m_lastIterations) {
            m_lastIterations = *iterations;
            m_lastChange = elapsedSeconds;
        }
        const double sinceChange = elapsedSeconds - m_lastChange;
        if (done > 0 && done < m_total) {
            if (sinceChange <= std::max(kStalledSeconds, 3.0 * m_lastChange / done))
                line += ", about " + seconds(elapsedSeconds * (m_total - done) / done) + " left";
            else
                line += ", no new iteration for " + seconds(sinceChange);
        }
    } else {
        line = "rendering: " + std::to_string(frames) + " frames, " + seconds(elapsedSeconds) + " elapsed";
    }

    if (m_redraw) {
        // A few redraws a second are enough to read.
        if (m_drawn && elapsedSeconds - m_lastShown < 0.1) return;
        m_out << "\r" << line << "\x1b[K" << std::flush;
        m_drawn = true;
        m_lastShown = elapsedSeconds;
        return;
    }
    // Sparse lines for logs: at each quarter of the way, or every 10 s.
    const bool firstLine = m_lastShown < 0.0;
    if (!firstLine && quarter == m_lastQuarter && elapsedSeconds - m_lastShown < 10.0) return;
    m_out << line << "\n" << std::flush;
    m_lastShown = elapsedSeconds;
    m_lastQuarter = quarter;
}

void ProgressDisplay::finish()
{
    if (m_redraw && m_drawn) m_out << "\n" << std::flush;
    m_drawn = false;
}

}  // namespace vlr_host
