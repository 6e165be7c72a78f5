/*
 * Wraps Embree's single-ray calls for the rays of one path, using the pass's scene, offsets, reach
 * and transparency flag from the shared PassContext. intersect() and the opaque branch of
 * visibility() both screen a ray with traceable(), append it to the recording when one is set,
 * trace it, and count it in m_rays. Refused rays count in the context's shared atomic instead.
 * Shadow rays through transparent surfaces are walked by repeated intersect() calls.
 * shadingFrames() uses no ray and no state.
 */
#include "RayQueries.h"

#include <cmath>

namespace vlrsdk::trace {

namespace {

// Mask with every bit set and time 0: every geometry is considered, with no motion blur.
void setRay(RTCRay& ray, const Vec3& origin, const Vec3& direction, float tNear, float tFar)
{
    ray.org_x = origin.x;
    ray.org_y = origin.y;
    ray.org_z = origin.z;
    ray.tnear = tNear;
    ray.dir_x = direction.x;
    ray.dir_y = direction.y;
    ray.dir_z = direction.z;
    ray.time = 0.f;
    ray.tfar = tFar;
    ray.mask = 0xffffffffu;
    ray.id = 0;
    ray.flags = 0;
}

}  // namespace

RayQueries::RayQueries(const PassContext& context, std::vector<PathTracer::RecordedRay>* recorded)
    : m_ctx(context), m_recorded(recorded)
{
    rtcInitIntersectContext(&m_intersect);
}

void RayQueries::intersect(RTCRayHit& rayHit, const Vec3& origin, const Vec3& direction, float tNear,
                           float tFar)
{
    setRay(rayHit.ray, origin, direction, tNear, tFar);
    // Set before the traceable() check, so a refused ray reads to the caller exactly as a miss.
    rayHit.hit.geomID = RTC_INVALID_GEOMETRY_ID;
    rayHit.hit.instID[0] = RTC_INVALID_GEOMETRY_ID;
    if (!traceable(origin, direction, tNear, tFar)) return;
    // Recorded before tracing, since rtcIntersect1 lowers tfar to the hit distance; the recording
    // keeps the range as asked.
    if (m_recorded) record(rayHit.ray, false);
    rtcIntersect1(m_ctx.scene, &m_intersect, &rayHit);
    ++m_rays;
}

float RayQueries::visibility(const ShadowRay& shadow)
{
    if (!(shadow.length > 0.f)) return 0.f;
    if (!m_ctx.anyTransparent) {
        // Not traced: a miss, as intersect() counts it.
        if (!traceable(shadow.origin, shadow.direction, 0.f, shadow.length)) return 1.f;
        RTCRay ray;
        setRay(ray, shadow.origin, shadow.direction, 0.f, shadow.length);
        if (m_recorded) record(ray, true);
        rtcOccluded1(m_ctx.scene, &m_intersect, &ray);
        ++m_rays;
        // rtcOccluded1 sets tfar to negative infinity when anything blocks the ray.
        return ray.tfar < 0.f ? 0.f : 1.f;
    }
    float through = 1.f;
    Vec3 origin = shadow.origin;
    float length = shadow.length;
    // At most kMaxPassThroughs + 1 hits are passed; a ray still blocked after that counts as fully
    // blocked (0).
    for (int i = 0; i <= kMaxPassThroughs; ++i) {
        RTCRayHit rayHit;
        intersect(rayHit, origin, shadow.direction, 0.f, length);
        if (rayHit.hit.geomID == RTC_INVALID_GEOMETRY_ID) return through;
        const InstanceRecord* record = m_ctx.embree->record(rayHit.hit.instID[0]);
        // An unknown instance or a material that can never be transparent stops the light
        // entirely.
        if (!record || !record->shading->mayBeTransparent()) return 0.f;
        const SurfacePoint sp =
            EmbreeScene::surfacePoint(*record, rayHit.hit.primID, rayHit.hit.u, rayHit.hit.v);
        through *= record->shading->transparency(sp.u, sp.v);
        if (through <= 0.f) return 0.f;
        // On from behind the surface, as a ray leaving it.
        const Vec3 behind =
            m_ctx.offsets.origin(sp.position, sp.geometricNormal, sp.offset, shadow.direction);
        // The remaining length shrinks by how far the new start advanced along the ray, so the end
        // stays put: length 10, start moved 3 along, leaves 7.
        length -= dot(behind - origin, shadow.direction);
        if (!(length > 0.f)) return through;
        origin = behind;
    }
    return 0.f;
}

void RayQueries::shadingFrames(const ShadingMaterial& shading, const SurfacePoint& sp, const Vec3& wo,
                               bool front, const Vec3& ng, Frame* frames)
{
    Vec3 ns = front ? sp.shadingNormal : -sp.shadingNormal;
    // A shading normal facing away from the viewer would make the
    // surface black or leak light: use the true surface there.
    if (dot(ns, wo) <= 1e-4f) ns = ng;
    const Frame base = Frame::fromNormalTangent(ns, sp.dpdu);
    for (int layer = 0; layer < int(NormalLayer::Count); ++layer) frames[layer] = base;
    if (!shading.hasNormalMaps()) return;
    for (int layer = 0; layer < int(NormalLayer::Count); ++layer) {
        Vec3 local;
        if (!shading.normalMap(NormalLayer(layer), sp.u, sp.v, &local)) continue;
        const Vec3 n = base.toWorld(local);
        const float len2 = lengthSquared(n);
        if (!(len2 > 0.f)) continue;
        const Vec3 mapped = n / std::sqrt(len2);
        // A mapped normal facing away from the viewer is skipped; that layer keeps the base frame.
        if (dot(mapped, wo) <= 1e-4f) continue;
        frames[layer] = Frame::fromNormalTangent(mapped, base.t);
    }
}

bool RayQueries::traceable(const Vec3& origin, const Vec3& direction, float tNear, float tFar) const
{
    // Comparisons that NaN and infinity fail.
    const float reach = m_ctx.rayReach;
    // Only NaN is refused for tNear and tFar: an infinite tFar (distant lights) passes.
    const bool ok = std::fabs(origin.x) <= reach && std::fabs(origin.y) <= reach &&
                    std::fabs(origin.z) <= reach && std::fabs(direction.x) <= 2.f &&
                    std::fabs(direction.y) <= 2.f && std::fabs(direction.z) <= 2.f && !std::isnan(tNear) &&
                    !std::isnan(tFar);
    if (!ok && m_ctx.raysRefused) m_ctx.raysRefused->fetch_add(1, std::memory_order_relaxed);
    return ok;
}

void RayQueries::record(const RTCRay& ray, bool shadow)
{
    m_recorded->push_back(
        {{ray.org_x, ray.org_y, ray.org_z}, {ray.dir_x, ray.dir_y, ray.dir_z}, ray.tnear, ray.tfar, shadow});
}

}  // namespace vlrsdk::trace
