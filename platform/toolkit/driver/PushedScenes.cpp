/*
 * Keeps a process-wide map, guarded by a mutex, from window id to the last scene pushed to that
 * window. The scenes are held as shared immutable copies.
 */
#include "PushedScenes.h"

namespace creo_host {

PushedScenes& PushedScenes::instance()
{
    static PushedScenes scenes;
    return scenes;
}

void PushedScenes::set(int windowId, const Scene& scene)
{
    // The copy is made before locking, which keeps the lock short. Holders of an earlier pointer
    // keep their scene when it is replaced.
    auto copy = std::make_shared<const Scene>(scene);
    std::lock_guard lock(m_mutex);
    m_scenes[windowId] = std::move(copy);
}

std::shared_ptr<const Scene> PushedScenes::scene(int windowId)
{
    std::lock_guard lock(m_mutex);
    const auto found = m_scenes.find(windowId);
    // A shared pointer is returned, so the scene stays valid after the lock is released, even if
    // set or reset replaces it.
    return found == m_scenes.end() ? nullptr : found->second;
}

void PushedScenes::reset()
{
    std::lock_guard lock(m_mutex);
    m_scenes.clear();
}

}  // namespace creo_host
