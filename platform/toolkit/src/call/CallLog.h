// The headless host's record of the calls made to it, one line per call.
// On from the start for the tests that read it; a host program that never
// reads it switches it off, since every dialog shown adds hundreds of lines.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace protk {

class CallLog {
public:
    bool enabled() const { return m_enabled.load(std::memory_order_relaxed); }
    void setEnabled(bool enabled) { m_enabled.store(enabled, std::memory_order_relaxed); }

    // Ignored while the log is off.
    void record(std::string line);
    std::vector<std::string> lines();
    // Empty and on again.
    void reset();

private:
    std::atomic<bool> m_enabled{true};
    std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

}  // namespace protk
