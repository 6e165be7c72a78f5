/*
 * Host description of a point light: a transform with its transpose flag and an RGB radiant power.
 */
#pragma once

#include "vlr/CoreMaps.h"
#include "vlr/Matrix4x4.h"
#include "vlr/VectorTypes.h"

namespace vlr {

struct DataLightPoint {
    Matrix4x4 transform;
    bool transpose = true;
    Double3 radiantPower{255.0, 255.0, 255.0};

    void apply(LightPoint& target) const;
};

}  // namespace vlr
