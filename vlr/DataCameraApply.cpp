// Sending the camera to the SDK. The camera is in host model units: its
// lengths are scaled here; the rest of the scene arrives already scaled.
#include "vlr/Camera.h"
#include "vlr/DataCamera.h"

namespace vlr {

void DataCamera::apply(Camera& target, double scale) const
{
    const float s = static_cast<float>(scale);
    if (!useTransform) {
        auto scaled = [s](double value) {
            return static_cast<float>(value) * s;
        };
        target.lookAt(scaled(eye[0]), scaled(eye[1]), scaled(eye[2]), scaled(at[0]), scaled(at[1]),
                      scaled(at[2]), scaled(up[0]), scaled(up[1]), scaled(up[2]));
    } else {
        Matrix4x4 scaling;
        scaling(0, 0) = s;
        scaling(1, 1) = s;
        scaling(2, 2) = s;
        target.setTransform(multiply(transform, scaling), transpose);
    }
    if (perspective) {
        target.setMode(VLR_CAMERA_MODE_PERSPECTIVE);
    } else {
        target.setMode(VLR_CAMERA_MODE_ORTHOGRAPHIC);
        target.setOrthoWidth(static_cast<float>(scale * orthoWidth));
        target.setOrthoHeight(static_cast<float>(scale * orthoHeight));
    }
    target.setFocalLength(static_cast<float>(scale * focalLength));
    target.setSensorSize(static_cast<float>(scale * sensorWidth), static_cast<float>(scale * sensorHeight));
    // The lens shift is a fraction of the sensor, not a length: the unit
    // scale would shrink an off-centre view's shift a thousandfold.
    target.setLensShift(static_cast<float>(lensShiftX), static_cast<float>(lensShiftY));
    target.setFarPlane(static_cast<float>(farPlane));
    target.setNearPlane(static_cast<float>(nearPlane));
}

}  // namespace vlr
