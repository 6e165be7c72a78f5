/*
 * Host description of a spot light: transform, RGB radiant power and inner and outer cone angles,
 * both zero by default.
 */
#pragma once

#include "vlr/CoreMaps.h"
#include "vlr/Matrix4x4.h"
#include "vlr/VectorTypes.h"

namespace vlr {

struct DataLightSpot {
    Matrix4x4 transform;
    bool transpose = true;
    Double3 radiantPower{255.0, 255.0, 255.0};
    double innerAngle = 0.0;
    double outerAngle = 0.0;

    void apply(LightSpot& target) const;
};

}  // namespace vlr
