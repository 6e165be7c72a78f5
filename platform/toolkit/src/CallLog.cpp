/*
 * Stores each call line in order and matches it against the queued failure injections. The first
 * injection whose window covers the call decides the status, and every injection for that function
 * still counts the call.
 */
#include "CallLog.h"

#include <cwchar>

namespace protk {

int CallLog::record(const std::string& function, std::string line)
{
    m_lines.push_back(std::move(line));
    int status = 0;
    for (Injection& injection : m_injections) {
        if (injection.function != function) continue;
        ++injection.seen;
        // With nth 2 and count 3, calls 2, 3 and 4 after the injection get its status; call 5
        // brings seen to 5 = nth + count, which ends it.
        const bool started = injection.seen >= injection.nth;
        const bool ended = injection.count != 0 && injection.seen >= injection.nth + injection.count;
        if (status == 0 && started && !ended) status = injection.status;
    }
    return status;
}

void CallLog::injectFailure(const std::string& function, unsigned nth, int status, unsigned count)
{
    m_injections.push_back(Injection{function, nth, status, count});
}

void CallLog::clear()
{
    m_lines.clear();
    m_injections.clear();
}

std::string describe(int value)
{
    return std::to_string(value);
}

std::string describe(const void* pointer)
{
    return pointer ? "ptr" : "null";
}

std::string describe(const wchar_t* text)
{
    if (!text) return "null";
    // Only for reading the log: characters outside ASCII are shown as '?'.
    std::string quoted = "\"";
    for (; *text; ++text) quoted += (*text > 0 && *text < 0x80) ? static_cast<char>(*text) : '?';
    return quoted + "\"";
}

}  // namespace protk
