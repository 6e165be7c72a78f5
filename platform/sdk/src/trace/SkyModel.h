// Analytic daylight: the Preetham sky (turbidity 2.5) around the sky
// frame's +Y axis, tabulated into an environment map, and the sun as a disc
// of 0.27 degrees radius.
//
// Units: sky luminance of 1 kcd/m^2 becomes radiance 0.02, and the sun at
// the zenith gives an irradiance of 3 on a surface facing it; both scale
// with the light's scale. Towards the horizon the sun reddens and dims
// (air mass); below it the sun is off and the sky fades to night. Below the
// horizon lies a grey ground of albedo 0.3 lit by sun and sky.
#pragma once

#include <memory>

#include "EnvironmentMap.h"
#include "Vec3.h"

namespace vlrsdk::trace {

struct SkyModel {
    std::shared_ptr<EnvironmentMap> dome;  // sky frame coordinates
    Vec3 sunDirectionLocal{0.f, 1.f, 0.f};
    Vec3 sunIrradiance{0.f};  // zero when the sun is below the horizon
    float sunCosAngle = 1.f;  // cosine of the disc's angular radius

    static std::shared_ptr<const SkyModel> create(const Vec3& sunDirectionLocal, float scale);
};

}  // namespace vlrsdk::trace
