/*
 * Keeps the selection state under one mutex. It holds the environments, owned by address, and a
 * FIFO of scripted answers with a count of selections that found none. It also keeps an optional
 * action run before each answer and the records of the last pick.
 */
#include "selection/SurfaceSelection.h"

namespace protk {

ProSelectionEnv SurfaceSelection::allocEnvironment(std::vector<ProSelectionEnvOption> options)
{
    // Built outside the lock; its address becomes the handle.
    auto record = std::make_unique<ProSelectionEnvObject>(ProSelectionEnvObject{std::move(options)});
    std::lock_guard lock(m_mutex);
    ProSelectionEnv handle = record.get();
    m_environments.emplace(handle, std::move(record));
    return handle;
}

bool SurfaceSelection::freeEnvironment(ProSelectionEnv environment)
{
    std::lock_guard lock(m_mutex);
    // erase returns 1 only for a live handle, so a double free reports false.
    return m_environments.erase(environment) == 1;
}

bool SurfaceSelection::hasEnvironment(ProSelectionEnv environment)
{
    std::lock_guard lock(m_mutex);
    return m_environments.count(environment) == 1;
}

void SurfaceSelection::setAction(Action action, void* data)
{
    std::lock_guard lock(m_mutex);
    m_action = action;
    m_actionData = data;
}

void SurfaceSelection::runAction()
{
    Action action = nullptr;
    void* data = nullptr;
    {
        std::lock_guard lock(m_mutex);
        action = m_action;
        data = m_actionData;
    }
    // Called outside the lock, so the action may queue answers or call setAction without
    // deadlocking.
    if (action) action(data);
}

void SurfaceSelection::queue(Answer answer)
{
    std::lock_guard lock(m_mutex);
    m_answers.push_back(std::move(answer));
}

bool SurfaceSelection::take(Answer& answer)
{
    std::lock_guard lock(m_mutex);
    if (m_answers.empty()) {
        // Counts each selection that found no answer, for unanswered().
        ++m_unanswered;
        return false;
    }
    answer = std::move(m_answers.front());
    m_answers.pop_front();
    return true;
}

int SurfaceSelection::unanswered()
{
    std::lock_guard lock(m_mutex);
    return m_unanswered;
}

int SurfaceSelection::pending()
{
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_answers.size());
}

ProSelection* SurfaceSelection::select(const std::vector<ProAsmitem>& picks)
{
    // The records and the handle array are built before locking, then swapped in together, which
    // destroys the previous selection's records.
    std::vector<std::unique_ptr<ProSelectionObject>> records;
    std::vector<ProSelection> handles;
    for (const ProAsmitem& pick : picks) {
        records.push_back(std::make_unique<ProSelectionObject>(
            ProSelectionObject{ProModelitem{pick.type, pick.id, pick.owner}, pick.path}));
        handles.push_back(records.back().get());
    }
    std::lock_guard lock(m_mutex);
    m_picks = std::move(records);
    m_pickArray = std::move(handles);
    return m_pickArray.data();
}

std::optional<ProSelectionObject> SurfaceSelection::selection(ProSelection selection)
{
    std::lock_guard lock(m_mutex);
    // Matches by address against the current records only, so a handle from an earlier selection
    // is refused, not read.
    for (const auto& record : m_picks)
        if (record.get() == selection) return *record;
    return std::nullopt;
}

void SurfaceSelection::reset()
{
    std::lock_guard lock(m_mutex);
    m_environments.clear();
    m_answers.clear();
    m_action = nullptr;
    m_actionData = nullptr;
    m_unanswered = 0;
    m_picks.clear();
    m_pickArray.clear();
}

}  // namespace protk
