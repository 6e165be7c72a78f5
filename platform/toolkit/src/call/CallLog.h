// The headless host's record of the calls made to it, one line per call.
#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace protk {

class CallLog {
public:
    void record(std::string line);
    std::vector<std::string> lines();
    void reset();

private:
    std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

}  // namespace protk
