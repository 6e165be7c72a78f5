#include "scene/SceneStore.h"

namespace protk {

ProARLight SceneStore::addLight(HostLight light)
{
    auto record = std::make_unique<HostLight>(std::move(light));
    ProARLight handle = record.get();
    std::lock_guard lock(m_mutex);
    m_lights.emplace(handle, std::move(record));
    return handle;
}

std::optional<HostLight> SceneStore::light(ProARLight handle)
{
    std::lock_guard lock(m_mutex);
    const auto found = m_lights.find(handle);
    if (found == m_lights.end()) return std::nullopt;
    return *found->second;
}

void SceneStore::setProjection(void* renderer, int projectionType)
{
    std::lock_guard lock(m_mutex);
    m_projections[renderer] = projectionType;
}

std::optional<int> SceneStore::projection(void* renderer)
{
    std::lock_guard lock(m_mutex);
    const auto found = m_projections.find(renderer);
    if (found == m_projections.end()) return std::nullopt;
    return found->second;
}

void SceneStore::reset()
{
    std::lock_guard lock(m_mutex);
    m_lights.clear();
    m_projections.clear();
}

}  // namespace protk
