/*
 * Appends call lines under a mutex; lines() returns a copy, so a reader never sees the vector
 * change under it.
 */
#include "call/CallLog.h"

namespace protk {

void CallLog::record(std::string line)
{
    if (!enabled()) return;
    std::lock_guard lock(m_mutex);
    m_lines.push_back(std::move(line));
}

std::vector<std::string> CallLog::lines()
{
    std::lock_guard lock(m_mutex);
    return m_lines;
}

void CallLog::reset()
{
    std::lock_guard lock(m_mutex);
    m_lines.clear();
    setEnabled(true);
}

}  // namespace protk
