// The failures tests make chosen host calls return: from the nth call of a
// function (on one component, or on any) on, count calls answer a status
// instead of doing their work.
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace protk {

class FailureInjector {
public:
    // count 0: every call from the nth on. component nullopt: calls on any
    // component (and calls on none) count.
    void inject(const std::string& function, std::optional<std::string> component, unsigned nth, int status,
                unsigned count);
    // Counts the call of the function on the component (null: on none); the
    // status injected for it, or nullopt to do the work.
    std::optional<int> check(const std::string& function, const char* component = nullptr);
    void reset();

private:
    struct Injection {
        std::string function;
        std::optional<std::string> component;
        unsigned nth;  // 1-based call number, counted from the injection
        int status;
        unsigned count;
        unsigned seen = 0;
    };

    std::mutex m_mutex;
    std::vector<Injection> m_injections;
};

}  // namespace protk
