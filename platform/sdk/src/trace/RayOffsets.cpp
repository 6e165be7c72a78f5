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

// `p` moved by `displacement`, and then one float further in each
// coordinate unit vector `away` moves: the addition must not round the
// point back towards the surface `away` leaves, and a coordinate the
// rounding leaves exact (a plane at 0) still moves off it.
Vec3 moved(const Vec3& p, const Vec3& displacement, const Vec3& away)
{
    const Vec3 q = p + displacement;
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

Vec3 RayOffsets::origin(const Vec3& p, const Vec3& ng, float offset, const Vec3& direction,
                        const Vec3& wayBack) const
{
    const Vec3 away = dot(direction, ng) > 0.f ? ng : -ng;
    const float distance = clearance(offset);
    const float rise = dot(wayBack, away);
    // Comparisons that NaN fails leave the start straight off the point.
    if (!(rise > 0.f)) return moved(p, away * distance, away);
    // Along the way back until `distance` off the surface, no further than
    // it goes nor than kWayBack offsets (the square root only for a way
    // back that far off the normal); then straight off whatever is left.
    const float length2 = lengthSquared(wayBack);
    float along = distance / rise;
    if (length2 > kWayBack * kWayBack * rise * rise) along = kWayBack * distance / std::sqrt(length2);
    along = std::min(along, 1.f);
    if (!(along > 0.f)) return moved(p, away * distance, away);
    return moved(p, wayBack * along + away * std::max(distance - rise * along, 0.f), away);
}

RayStart RayOffsets::leaving(const Vec3& p, const Vec3& ng, float offset, const Vec3& direction) const
{
    const Vec3 away = dot(direction, ng) > 0.f ? ng : -ng;
    const float distance = clearance(offset);
    const float rise = dot(direction, away);
    // Embree's distance to the surface the ray leaves rounds as well: a
    // little more than the offset's length along the ray.
    constexpr float kMargin = 1.f + gamma(4);
    if (rise * kWayBack >= 1.f) return {p, distance / rise * kMargin};
    // Comparisons that NaN fails leave the start straight off the point.
    if (!(rise > 0.f)) return {moved(p, away * distance, away), 0.f};
    const float skip = kWayBack * distance;
    return {moved(p, away * (distance - rise * skip), away), skip * kMargin};
}

ShadowRay RayOffsets::towards(const Vec3& p, const Vec3& ng, float offset, const Vec3& direction,
                              const Vec3& wayBack) const
{
    return {origin(p, ng, offset, direction, wayBack), direction, std::numeric_limits<float>::infinity()};
}

ShadowRay RayOffsets::between(const Vec3& p, const Vec3& ng, float offset, const Vec3& target,
                              const Vec3& targetNormal, float targetOffset, const Vec3& wayBack) const
{
    ShadowRay ray;
    ray.origin = origin(p, ng, offset, target - p, wayBack);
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
    const Vec3 back = dot(d, targetNormal) < 0.f ? targetNormal : -targetNormal;
    const Vec3 to = moved(target, back * end, back);
    const Vec3 toTarget = to - ray.origin;
    ray.length = length(toTarget);
    if (ray.length > 0.f) ray.direction = toTarget / ray.length;
    return ray;
}

}  // namespace vlrsdk::trace
