#pragma once

#include "vlr/CoreMaps.h"
#include "vlr/Matrix4x4.h"
#include "vlr/VectorTypes.h"

namespace vlr {

struct DataLightDirectional {
    Matrix4x4 transform;
    bool transpose = true;
    Double3 radiantPower{0.0, 0.0, 0.0};
    // Written by the scene building, read by nobody.
    double reserved = 0.5;

    void apply(LightDirectional& target) const;
};

}  // namespace vlr
