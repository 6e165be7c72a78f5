// The failures tests make chosen host calls return: from the nth call of a
// function on (optionally counting only its calls on one component), count
// calls answer a status instead of doing their work.
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace protk {

class FailureInjector {
public:
    // count 0: every call from the nth on. An empty component: calls on any.
    void inject(const std::string& function, unsigned nth, int status, unsigned count,
                const std::string& component = "");
    // Counts the call; the status injected for it, or nullopt to do the work.
    // component: what the call is about (a dialog's component), or empty.
    std::optional<int> check(const std::string& function, const std::string& component = "");
    void reset();

private:
    struct Injection {
        std::string function;
        std::string component;
        unsigned nth;  // 1-based call number, counted from the injection
        int status;
        unsigned count;
        unsigned seen = 0;
    };

    std::mutex m_mutex;
    std::vector<Injection> m_injections;
};

}  // namespace protk
