#include "RayOffsets.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vlrsdk::trace {

RayOffsets::RayOffsets(float epsilon)
    : m_scale(epsilon >= 0.f && std::isfinite(epsilon) ? std::max(kLeastScale, epsilon / kDefaultEpsilon)
                                                       : 1.f)
{
}

Vec3 RayOffsets::origin(const Vec3& p, const Vec3& ng, float offset, const Vec3& direction) const
{
    const float distance = offset * m_scale;
    return p + ng * (dot(direction, ng) > 0.f ? distance : -distance);
}

ShadowRay RayOffsets::towards(const Vec3& p, const Vec3& ng, float offset, const Vec3& direction) const
{
    return {origin(p, ng, offset, direction), direction, std::numeric_limits<float>::infinity()};
}

ShadowRay RayOffsets::between(const Vec3& p, const Vec3& ng, float offset, const Vec3& target,
                              const Vec3& targetNormal, float targetOffset) const
{
    ShadowRay ray;
    ray.origin = origin(p, ng, offset, target - p);
    const Vec3 d = target - ray.origin;
    const float distance = length(d);
    if (!(distance > 0.f) || !std::isfinite(distance)) return ray;
    // The test of the target's own surface rounds in proportion to the
    // ray's length as well as to the target's coordinates.
    const float end =
        m_scale * std::max(targetOffset, roundingOffset(std::max(distance, maxAbsComponent(target))));
    if (isBlack(targetNormal)) {
        ray.direction = d / distance;
        ray.length = distance - end;
        return ray;
    }
    const Vec3 to = target + targetNormal * (dot(d, targetNormal) < 0.f ? end : -end);
    const Vec3 toTarget = to - ray.origin;
    ray.length = length(toTarget);
    if (ray.length > 0.f) ray.direction = toTarget / ray.length;
    return ray;
}

}  // namespace vlrsdk::trace
