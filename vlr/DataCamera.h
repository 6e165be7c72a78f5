// The window's camera as the host describes it, in host model units; the
// renderer applies the scene scale to its lengths when it sends it on.
#pragma once

#include "vlr/CoreMaps.h"
#include "vlr/Matrix4x4.h"
#include "vlr/VectorTypes.h"

namespace vlr {

struct DataCamera {
    Double3 eye{0.0, 0.0, 0.0};
    Double3 at{0.0, 0.0, 0.0};
    Double3 up{0.0, 0.0, 0.0};
    double focalLength = 35.0;
    bool perspective = true;
    bool useTransform = false;
    double nearPlane = 0.000001;
    double farPlane = 100.0;
    Matrix4x4 transform;
    bool transpose = true;
    double orthoWidth = 1.0;
    double orthoHeight = 1.0;
    double sensorWidth = 36.0;
    double sensorHeight = 24.0;
    double lensShiftX = 0.0;
    double lensShiftY = 0.0;

    void apply(Camera& target, double scale) const;
};

}  // namespace vlr
