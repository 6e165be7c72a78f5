// A camera placed by look-at or by a camera-to-world transform (the latest
// call wins), with its lens, sensor and clipping settings.
#pragma once

#include <array>

#include "Object.h"
#include "trace/TraceScene.h"

namespace vlrsdk {

class Camera : public Object {
public:
    explicit Camera(std::shared_ptr<ContextLock> lock);

    void setPerspective(bool perspective) { m_camera.perspective = perspective; }
    void lookAt(const std::array<float, 3>& eye, const std::array<float, 3>& at,
                const std::array<float, 3>& up);
    // The rotation part may carry a scale; the renderer gets unit axes.
    void setTransform(const trace::Matrix& rows);
    void setFocalLength(float length) { m_camera.focalLength = length; }
    void setSensorSize(float width, float height);
    void setLensShift(float x, float y);
    void setOrthoWidth(float width) { m_camera.orthoWidth = width; }
    void setOrthoHeight(float height) { m_camera.orthoHeight = height; }
    void setNearPlane(float distance) { m_camera.nearPlane = distance; }
    void setFarPlane(float distance) { m_camera.farPlane = distance; }

    const trace::Camera& traceCamera() const { return m_camera; }

private:
    trace::Camera m_camera;
};

}  // namespace vlrsdk
