/*
 * Holds dialogs by name in a map guarded by m_mutex. Every public call takes the lock, and the
 * private dialog lookup assumes its caller already holds it.
 */
#include "ui/UiModel.h"

namespace protk::ui {

void UiModel::createDialog(const std::string& name)
{
    std::lock_guard lock(m_mutex);
    require(m_dialogs.count(name) == 0, PRO_TK_E_ALREADY_EXISTS);
    m_dialogs.emplace(name, UiDialog(name));
}

void UiModel::destroyDialog(const std::string& name)
{
    std::lock_guard lock(m_mutex);
    // An unknown name fails inside dialog with PRO_TK_E_NOT_FOUND, before the busy check runs.
    require(!dialog(name).running(), PRO_TK_E_BUSY);
    m_dialogs.erase(name);
}

bool UiModel::hasDialog(const std::string& name)
{
    std::lock_guard lock(m_mutex);
    return m_dialogs.count(name) > 0;
}

std::vector<std::string> UiModel::dialogNames()
{
    std::lock_guard lock(m_mutex);
    std::vector<std::string> names;
    for (const auto& entry : m_dialogs) names.push_back(entry.first);
    return names;
}

UiDialog& UiModel::dialog(const std::string& name)
{
    const auto found = m_dialogs.find(name);
    require(found != m_dialogs.end(), PRO_TK_E_NOT_FOUND);
    return found->second;
}

void UiModel::reset()
{
    {
        std::lock_guard lock(m_mutex);
        m_dialogs.clear();
    }
    // Scripts and handed-out texts are reset after the lock is released.
    m_scripts.reset();
    m_allocations.reset();
}

}  // namespace protk::ui
