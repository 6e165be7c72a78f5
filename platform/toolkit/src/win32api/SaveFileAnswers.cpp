/*
 * Holds scripted save-file answers in first-in, first-out order under one mutex, so queue, take
 * and reset may be called from different threads.
 */
#include "win32api/SaveFileAnswers.h"

namespace protk {

void SaveFileAnswers::queue(std::optional<std::wstring> path)
{
    std::lock_guard lock(m_mutex);
    m_answers.push_back(std::move(path));
}

std::optional<std::wstring> SaveFileAnswers::take()
{
    std::lock_guard lock(m_mutex);
    if (m_answers.empty()) return std::nullopt;
    std::optional<std::wstring> answer = std::move(m_answers.front());
    m_answers.pop_front();
    return answer;
}

void SaveFileAnswers::reset()
{
    std::lock_guard lock(m_mutex);
    m_answers.clear();
}

}  // namespace protk
