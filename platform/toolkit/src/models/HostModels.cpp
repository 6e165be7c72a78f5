/*
 * Keeps one model record per name and uses each record's address as its handle, so looking a
 * handle up means scanning the map for a matching record under the mutex.
 */
#include "models/HostModels.h"

namespace protk {

ProMdl HostModels::model(const std::wstring& name)
{
    std::lock_guard lock(m_mutex);
    std::unique_ptr<ProMdlObject>& record = m_models[name];
    if (!record) record = std::make_unique<ProMdlObject>(ProMdlObject{name});
    return record.get();
}

bool HostModels::hasModel(ProMdl model)
{
    // No lock here: name() takes the mutex itself, so this method must not hold it.
    return name(model).has_value();
}

std::optional<std::wstring> HostModels::name(ProMdl model)
{
    std::lock_guard lock(m_mutex);
    if (!model) return std::nullopt;
    for (const auto& [name, record] : m_models)
        if (record.get() == model) return name;
    return std::nullopt;
}

void HostModels::reset()
{
    std::lock_guard lock(m_mutex);
    m_models.clear();
}

}  // namespace protk
