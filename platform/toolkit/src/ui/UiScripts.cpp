/*
 * Keeps, for each dialog name, a first-in-first-out script of operations that queue appends to and
 * take pops from, along with a transcript of recorded lines and one shown-observer. A single mutex
 * guards all three. dialogShown copies the observer while holding the lock and calls it only after
 * releasing it, so the observer can call back into this object without blocking on the
 * non-recursive mutex.
 */
#include "ui/UiScripts.h"

namespace protk::ui {

void UiScripts::queue(const std::string& dialog, std::vector<Operation> operations)
{
    std::lock_guard lock(m_mutex);
    // operator[] makes an empty script for a new name. A second queue call appends after whatever
    // the first left, so queuing a, b and then c gives a, b, c.
    auto& script = m_scripts[dialog];
    for (Operation& operation : operations) script.push_back(std::move(operation));
}

std::optional<Operation> UiScripts::take(const std::string& dialog)
{
    std::lock_guard lock(m_mutex);
    const auto found = m_scripts.find(dialog);
    if (found == m_scripts.end() || found->second.empty()) return std::nullopt;
    Operation next = std::move(found->second.front());
    found->second.pop_front();
    return next;
}

std::size_t UiScripts::pending(const std::string& dialog)
{
    std::lock_guard lock(m_mutex);
    const auto found = m_scripts.find(dialog);
    return found == m_scripts.end() ? 0 : found->second.size();
}

void UiScripts::record(std::string line)
{
    std::lock_guard lock(m_mutex);
    m_transcript.push_back(std::move(line));
}

std::vector<std::string> UiScripts::transcript()
{
    std::lock_guard lock(m_mutex);
    return m_transcript;
}

void UiScripts::setShownObserver(std::function<void(const std::string&)> observer)
{
    std::lock_guard lock(m_mutex);
    m_shownObserver = std::move(observer);
}

void UiScripts::dialogShown(const std::string& dialog)
{
    std::function<void(const std::string&)> observer;
    {
        std::lock_guard lock(m_mutex);
        observer = m_shownObserver;
    }
    if (!observer) return;
    try {
        observer(dialog);
    } catch (...) {
        // An observer only looks; the dialog goes on.
    }
}

void UiScripts::reset()
{
    std::lock_guard lock(m_mutex);
    m_scripts.clear();
    m_transcript.clear();
    m_shownObserver = nullptr;
}

}  // namespace protk::ui
