#pragma once

#include <array>

#include "vlr/CoreMaps.h"
#include "vlr/Matrix4x4.h"
#include "vlr/VectorTypes.h"

namespace vlr {

struct DataLightSky {
    Matrix4x4 transform;
    bool transpose = true;
    std::array<double, 2> reserved{0.0, 0.0};
    double skyScale = 1.0;
    Double3 direction{0.0, 0.0, 0.0};
    // Written as 1.0 by the scene building, read by nobody.
    double reservedLast = 1.0;

    void apply(LightSky& target) const;
};

}  // namespace vlr
