// The SDK camera of the scene.
#pragma once

#include <cstdint>

#include "vlr/ContextObject.h"
#include "vlr/Matrix4x4.h"

namespace vlr {

class Context;

class Camera : public ContextObject<void*> {
public:
    explicit Camera(Context& context);
    Camera(Camera&&) noexcept = default;

    void lookAt(float eyeX, float eyeY, float eyeZ, float atX, float atY, float atZ, float upX, float upY,
                float upZ);
    void setFarPlane(float distance);
    void setNearPlane(float distance);
    void setFocalLength(float length);
    void setOrthoHeight(float height);
    void setOrthoWidth(float width);
    void setLensShift(float x, float y);
    void setSensorSize(float width, float height);
    // Keeps the matrix in m_transform, also when the SDK refuses it.
    void setTransform(const Matrix4x4& transform, bool transpose);
    // 1: perspective, 2: orthographic.
    void setMode(std::uint32_t mode);

    // The matrix last passed to setTransform.
    const Matrix4x4& transform() const { return m_transform; }

private:
    Matrix4x4 m_transform;
};

}  // namespace vlr
