#include "FailureInjector.h"

namespace vlrsdk {

FailureInjector& FailureInjector::instance()
{
    // Never destroyed: like the library it stands for, it serves its
    // clients until the process ends, their static destructors included.
    static FailureInjector* const injector = new FailureInjector;
    return *injector;
}

void FailureInjector::inject(const std::string& function, unsigned nth, int status, unsigned count)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_rules.push_back(Rule{function, nth == 0 ? 1u : nth, count, status, 0});
    m_armed.store(true, std::memory_order_release);
}

std::optional<int> FailureInjector::check(const char* function)
{
    // Most runs inject nothing; keep the common path free of the mutex.
    if (!m_armed.load(std::memory_order_acquire)) return std::nullopt;
    std::lock_guard<std::mutex> guard(m_mutex);
    std::optional<int> result;
    for (Rule& rule : m_rules) {
        if (rule.function != function) continue;
        const unsigned long long call = ++rule.calls;
        const bool inRange =
            call >= rule.nth && (rule.count == 0 || call < (unsigned long long)rule.nth + rule.count);
        if (inRange && !result) result = rule.status;
    }
    return result;
}

void FailureInjector::clear()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_rules.clear();
    m_armed.store(false, std::memory_order_release);
}

}  // namespace vlrsdk
