// A scene: the shapes and lights attached to it and its camera. It keeps
// them alive; attaching an object twice attaches it once.
#pragma once

#include <memory>
#include <unordered_set>
#include <vector>

#include "Camera.h"
#include "Light.h"
#include "Object.h"
#include "Shape.h"
#include "trace/TraceScene.h"

namespace vlrsdk {

class Scene : public Object {
public:
    explicit Scene(std::shared_ptr<ContextLock> lock) : Object(ObjectKind::Scene, std::move(lock)) {}

    void attachShape(std::shared_ptr<Shape> shape);
    void attachLight(std::shared_ptr<Light> light);
    void setCamera(std::shared_ptr<Camera> camera) { m_camera = std::move(camera); }

    // What a render pass or an export sees; the caller holds the context
    // lock. Instances come in attachment order with ids stable for the life
    // of their shapes.
    trace::SceneSnapshot snapshot() const;

private:
    std::vector<std::shared_ptr<Shape>> m_shapes;
    std::vector<std::shared_ptr<Light>> m_lights;
    std::shared_ptr<Camera> m_camera;
    std::unordered_set<const Object*> m_attached;  // shapes and lights, for attach-once
};

}  // namespace vlrsdk
