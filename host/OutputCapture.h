// Standard output taken aside while the add-in starts. Until its log file
// is open, the add-in's log prints its records on standard output (a
// start-up option it cannot convert, a working folder it cannot make): the
// session gives them as the cause of a failed start instead of letting them
// reach the terminal raw. The bytes go to an anonymous file in memory, so a
// long text cannot block the writer and nothing is left on disk.
#pragma once

#include <cstddef>
#include <string>

namespace vlr_host {

class OutputCapture {
public:
    // Flushes standard output and points it at the capture; when that
    // cannot be done, output goes on where it went and nothing is captured.
    OutputCapture();
    // Points standard output back where it was, if finish did not.
    ~OutputCapture();
    OutputCapture(const OutputCapture&) = delete;
    OutputCapture& operator=(const OutputCapture&) = delete;

    // Points standard output back and returns what was written meanwhile
    // (at most kLargestCapture bytes, the first ones).
    std::string finish();

    static constexpr std::size_t kLargestCapture = 1 << 20;

private:
    void restore();

    int m_saved = -1;
    int m_capture = -1;
};

}  // namespace vlr_host
