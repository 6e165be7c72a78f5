/*
 * Stores placement, lens and sensor values in the held trace::Camera. lookAt and setTransform both
 * overwrite the same cameraToWorld matrix, so whichever runs last decides where the camera sits.
 */
#include "Camera.h"

#include "Matrices.h"

namespace vlrsdk {

Camera::Camera(std::shared_ptr<ContextLock> lock) : Object(ObjectKind::Camera, std::move(lock))
{
    // An unplaced camera starts at the identity frame.
    m_camera.cameraToWorld = identityMatrix();
}

void Camera::lookAt(const std::array<float, 3>& eye, const std::array<float, 3>& at,
                    const std::array<float, 3>& up)
{
    m_camera.cameraToWorld = lookAtFrame(eye, at, up);
}

void Camera::setTransform(const trace::Matrix& rows)
{
    m_camera.cameraToWorld = withUnitAxes(rows);
}

void Camera::setSensorSize(float width, float height)
{
    m_camera.sensorWidth = width;
    m_camera.sensorHeight = height;
}

void Camera::setLensShift(float x, float y)
{
    m_camera.lensShiftX = x;
    m_camera.lensShiftY = y;
}

}  // namespace vlrsdk
