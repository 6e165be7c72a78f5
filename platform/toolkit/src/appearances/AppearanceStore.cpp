#include "appearances/AppearanceStore.h"

namespace protk {

ProAppearance AppearanceStore::addAppearance(ProAppearanceObject appearance)
{
    auto record = std::make_unique<ProAppearanceObject>(std::move(appearance));
    ProAppearance handle = record.get();
    std::lock_guard lock(m_mutex);
    m_appearances.emplace(handle, std::move(record));
    return handle;
}

ProSurfaceProperties AppearanceStore::addSurfaceProperties(ProSurfacePropertiesObject surfaceProperties)
{
    auto record = std::make_unique<ProSurfacePropertiesObject>(std::move(surfaceProperties));
    ProSurfaceProperties handle = record.get();
    std::lock_guard lock(m_mutex);
    m_surfaceProperties.emplace(handle, std::move(record));
    return handle;
}

bool AppearanceStore::hasAppearance(ProAppearance appearance)
{
    std::lock_guard lock(m_mutex);
    return m_appearances.contains(appearance);
}

std::optional<ProAppearanceObject> AppearanceStore::appearance(ProAppearance appearance)
{
    std::lock_guard lock(m_mutex);
    const auto found = m_appearances.find(appearance);
    if (found == m_appearances.end()) return std::nullopt;
    return *found->second;
}

std::optional<ProSurfacePropertiesObject> AppearanceStore::surfaceProperties(
    ProSurfaceProperties surfaceProperties)
{
    std::lock_guard lock(m_mutex);
    const auto found = m_surfaceProperties.find(surfaceProperties);
    if (found == m_surfaceProperties.end()) return std::nullopt;
    return *found->second;
}

void AppearanceStore::reset()
{
    std::lock_guard lock(m_mutex);
    m_surfaceProperties.clear();
    m_appearances.clear();
}

}  // namespace protk
