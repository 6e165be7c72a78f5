#include "RayOffsets.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace vlrsdk::trace {

namespace {

// The float next to `v`, upwards when `towards` > 0 and downwards when < 0;
// `v` itself when `towards` is 0 or `v` not finite.
float stepAway(float v, float towards)
{
    if (towards == 0.f || !std::isfinite(v)) return v;
    if (v == 0.f)
        return towards > 0.f ? std::numeric_limits<float>::denorm_min()
                             : -std::numeric_limits<float>::denorm_min();
    const uint32_t bits = std::bit_cast<uint32_t>(v);
    // Away from zero is one bit up, towards zero one bit down.
    const bool outwards = (v > 0.f) == (towards > 0.f);
    return std::bit_cast<float>(outwards ? bits + 1 : bits - 1);
}

// `p` moved `distance` along unit vector `away`, and then one float further
// in each coordinate `away` moves: the addition must not round the point
// back onto `p`, and a coordinate the rounding leaves exact (a plane at 0)
// still moves off it.
Vec3 moved(const Vec3& p, const Vec3& away, float distance)
{
    const Vec3 q = p + away * distance;
    return {stepAway(q.x, away.x), stepAway(q.y, away.y), stepAway(q.z, away.z)};
}

}  // namespace

RayOffsets::RayOffsets(float epsilon)
    : m_scale(epsilon > kDefaultEpsilon && std::isfinite(epsilon) ? epsilon / kDefaultEpsilon : 1.f)
{
}

RayOffsets RayOffsets::withScale(float scale)
{
    RayOffsets offsets;
    offsets.m_scale = scale >= 0.f && std::isfinite(scale) ? scale : 1.f;
    return offsets;
}

Vec3 RayOffsets::origin(const Vec3& p, const Vec3& ng, float offset, const Vec3& direction) const
{
    return moved(p, dot(direction, ng) > 0.f ? ng : -ng, std::max(offset * m_scale, kLeastOffset));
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
    const float end = m_scale * (targetOffset + roundingOffset(std::max(distance, maxAbsComponent(target))));
    if (isBlack(targetNormal)) {
        ray.direction = d / distance;
        ray.length = distance - end;
        return ray;
    }
    const Vec3 to = moved(target, dot(d, targetNormal) < 0.f ? targetNormal : -targetNormal, end);
    const Vec3 toTarget = to - ray.origin;
    ray.length = length(toTarget);
    if (ray.length > 0.f) ray.direction = toTarget / ray.length;
    return ray;
}

}  // namespace vlrsdk::trace
