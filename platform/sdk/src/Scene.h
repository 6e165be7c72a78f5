// A scene: the shapes and lights attached to it and its camera. It keeps
// them alive; attaching an object twice attaches it once. A shape whose
// handle is deleted is detached from every scene (see Shape).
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

    // False when the shape was attached already.
    bool attachShape(std::shared_ptr<Shape> shape);
    // Hands the scene's reference back (null when it holds none), so that
    // the caller can let it go outside the context lock.
    std::shared_ptr<Shape> detachShape(const Shape& shape);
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
