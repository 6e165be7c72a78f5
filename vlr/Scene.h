// The SDK scene: the shapes and lights that are rendered, seen by one camera.
#pragma once

#include "vlr/ContextObject.h"

namespace vlr {

class Camera;
class Context;
class Light;
class Shape;

class Scene : public ContextObject<void*> {
public:
    explicit Scene(Context& context);
    Scene(Scene&&) noexcept = default;

    void attachLight(Light& light);
    void attachShape(Shape& shape);
    void setCamera(Camera& camera);
};

}  // namespace vlr
