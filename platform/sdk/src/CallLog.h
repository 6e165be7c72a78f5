// Record of the API calls, one text line per call, for tests that compare
// call sequences. Off by default so that a long render does not grow it.
#pragma once

#include <atomic>
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

namespace vlrsdk {

class CallLog {
public:
    static CallLog& instance();

    bool enabled() const { return m_enabled.load(std::memory_order_relaxed); }
    void setEnabled(bool enabled) { m_enabled.store(enabled, std::memory_order_relaxed); }

    void record(std::string line);
    size_t size() const;
    // Copies entry `index` (zero-terminated, cut to fit) and returns its full
    // length; 0 for an index past the end.
    size_t copyEntry(size_t index, char* buffer, size_t size) const;
    void clear();
    // Removes the first `count` entries (all when there are fewer).
    void dropFirst(size_t count);

private:
    CallLog() = default;

    std::atomic<bool> m_enabled{false};
    mutable std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

}  // namespace vlrsdk
