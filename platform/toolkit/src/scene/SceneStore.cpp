/*
 * Holds the lights in a RecordTable guarded by that table's own mutex. The per-renderer
 * projections and clip distances sit under this store's mutex.
 */
#include "scene/SceneStore.h"

namespace protk {

ProARLight SceneStore::addLight(HostLight light)
{
    // The handle is the record's address, which stays fixed until reset.
    return m_lights.add(std::move(light));
}

std::optional<HostLight> SceneStore::light(ProARLight handle)
{
    return m_lights.find(handle);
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

void SceneStore::setClipDistances(void* renderer, ClipDistances clip)
{
    std::lock_guard lock(m_mutex);
    m_clipDistances[renderer] = clip;
}

ClipDistances SceneStore::clipDistances(void* renderer)
{
    std::lock_guard lock(m_mutex);
    const auto found = m_clipDistances.find(renderer);
    // A renderer with no clip distances set gets the default distances.
    return found == m_clipDistances.end() ? ClipDistances{} : found->second;
}

void SceneStore::reset()
{
    // Cleared before taking m_mutex, so this store never holds both locks at once.
    m_lights.clear();
    std::lock_guard lock(m_mutex);
    m_projections.clear();
    m_clipDistances.clear();
}

}  // namespace protk
