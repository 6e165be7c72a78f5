/*
 * Wraps the SDK camera handle: the constructor makes the camera in the given context and hands the
 * handle to the ContextObject base. Each setter forwards its arguments unchanged to the matching
 * SDK call and passes the returned status to checkStatus. setTransform is the one method that also
 * updates state of its own, the stored matrix read back by transform().
 */
#include "vlr/Camera.h"

#include "vlr/Context.h"

namespace vlr {

Camera::Camera(Context& context)
{
    void* handle = nullptr;
    // The handle goes to the base through reset only after the status is checked, and reset
    // deletes nothing here because a new object holds no handle yet.
    checkStatus(vlrContextCreateCamera(context.handle(), &handle));
    reset(handle);
}

void Camera::lookAt(float eyeX, float eyeY, float eyeZ, float atX, float atY, float atZ, float upX, float upY,
                    float upZ)
{
    checkStatus(vlrCameraLookAt(m_handle, eyeX, eyeY, eyeZ, atX, atY, atZ, upX, upY, upZ));
}

void Camera::setFarPlane(float distance)
{
    checkStatus(vlrCameraSetFarPlane(m_handle, distance));
}

void Camera::setNearPlane(float distance)
{
    checkStatus(vlrCameraSetNearPlane(m_handle, distance));
}

void Camera::setFocalLength(float length)
{
    checkStatus(vlrCameraSetFocalLength(m_handle, length));
}

void Camera::setOrthoHeight(float height)
{
    checkStatus(vlrCameraSetOrthoHeight(m_handle, height));
}

void Camera::setOrthoWidth(float width)
{
    checkStatus(vlrCameraSetOrthoWidth(m_handle, width));
}

void Camera::setLensShift(float x, float y)
{
    checkStatus(vlrCameraSetLensShift(m_handle, x, y));
}

void Camera::setSensorSize(float width, float height)
{
    checkStatus(vlrCameraSetSensorSize(m_handle, width, height));
}

void Camera::setTransform(const Matrix4x4& transform, bool transpose)
{
    copyMatrix(m_transform, transform);
    // The SDK gets a pointer into the stored copy rather than the caller's matrix, and the
    // transpose flag as 1 or 0.
    checkStatus(vlrCameraSetTransform(m_handle, transpose ? 1 : 0, m_transform.data()));
}

void Camera::setMode(std::uint32_t mode)
{
    checkStatus(vlrCameraSetMode(m_handle, mode));
}

}  // namespace vlr
