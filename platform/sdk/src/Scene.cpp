/*
 * Keeps a scene's shapes and lights in attachment order and builds the snapshot a render pass
 * reads. m_attached holds the address of each attached shape and light, so a repeated attach is
 * ignored. detachShape relies on it: once a shape's address is erased there, the shape is assumed
 * to be in m_shapes.
 */
#include "Scene.h"

#include <algorithm>

namespace vlrsdk {

bool Scene::attachShape(std::shared_ptr<Shape> shape)
{
    if (!m_attached.insert(shape.get()).second) return false;
    m_shapes.push_back(std::move(shape));
    return true;
}

std::shared_ptr<Shape> Scene::detachShape(const Shape& shape)
{
    if (m_attached.erase(&shape) == 0) return nullptr;
    const auto found =
        std::find_if(m_shapes.begin(), m_shapes.end(),
                     [&shape](const std::shared_ptr<Shape>& held) { return held.get() == &shape; });
    std::shared_ptr<Shape> detached = std::move(*found);
    m_shapes.erase(found);
    return detached;
}

void Scene::attachLight(std::shared_ptr<Light> light)
{
    if (m_attached.insert(light.get()).second) m_lights.push_back(std::move(light));
}

trace::SceneSnapshot Scene::snapshot() const
{
    trace::SceneSnapshot snapshot;
    snapshot.sceneId = uid();
    snapshot.instances.reserve(m_shapes.size());
    for (const auto& shape : m_shapes) snapshot.instances.push_back(shape->instance());
    snapshot.lights.reserve(m_lights.size());
    for (const auto& light : m_lights) snapshot.lights.push_back(light->traceLight());
    // Without a camera, snapshot.camera keeps its default value and hasCamera stays false.
    if (m_camera) {
        snapshot.camera = m_camera->traceCamera();
        snapshot.hasCamera = true;
    }
    return snapshot;
}

}  // namespace vlrsdk
