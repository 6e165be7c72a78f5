/*
 * Keeps injections in the order they were made. check counts the call on every matching injection
 * and answers the status of the first one whose window holds the call.
 */
#include "call/FailureInjector.h"

namespace protk {

void FailureInjector::inject(const std::string& function, std::optional<std::string> component, unsigned nth,
                             int status, unsigned count)
{
    std::lock_guard lock(m_mutex);
    m_injections.push_back(Injection{function, std::move(component), nth, status, count});
}

std::optional<int> FailureInjector::check(const std::string& function, const char* component)
{
    std::lock_guard lock(m_mutex);
    std::optional<int> status;
    // Every injection for the function counts the call, also when an
    // earlier one already answers it.
    for (Injection& injection : m_injections) {
        if (injection.function != function) continue;
        if (injection.component && (!component || *injection.component != component)) continue;
        ++injection.seen;
        // With nth 2 and count 1: the first call sees 1 and has not started, the second sees 2 and
        // gets the status, and the third sees 3 = 2 + 1 and has ended.
        const bool started = injection.seen >= injection.nth;
        const bool ended = injection.count != 0 && injection.seen >= injection.nth + injection.count;
        if (!status && started && !ended) status = injection.status;
    }
    return status;
}

void FailureInjector::reset()
{
    std::lock_guard lock(m_mutex);
    m_injections.clear();
}

}  // namespace protk
