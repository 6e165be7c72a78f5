// Whether the add-in asked the host to end the application.
#pragma once

#include <atomic>

namespace protk {

class EndRequest {
public:
    void request() { m_requested = true; }
    bool requested() const { return m_requested; }
    void reset() { m_requested = false; }

private:
    std::atomic<bool> m_requested{false};
};

}  // namespace protk
