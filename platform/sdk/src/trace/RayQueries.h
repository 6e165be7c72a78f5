// The rays one path traces: closest hits, shadow queries through
// transparent surfaces, and the shading frames at a hit. Counts the rays
// and, while a pass is recorded, keeps them.
#pragma once

#include <embree3/rtcore.h>

#include <cstdint>
#include <vector>

#include "EmbreeScene.h"
#include "PassContext.h"
#include "PathTracer.h"
#include "RayOffsets.h"
#include "Vec3.h"

namespace vlrsdk::trace {

inline constexpr int kMaxPassThroughs = 64;

class RayQueries {
public:
    RayQueries(const PassContext& context, std::vector<PathTracer::RecordedRay>* recorded);

    uint64_t rays() const { return m_rays; }

    // Closest hit; rayHit.hit.geomID stays invalid on a miss.
    void intersect(RTCRayHit& rayHit, const Vec3& origin, const Vec3& direction, float tNear, float tFar);
    // Fraction of light that reaches the shadow ray's end (transparent
    // surfaces let part of it through); 0 for a ray of no length.
    float visibility(const ShadowRay& shadow);

    // The shading frame of each normal layer at a hit seen from `wo`.
    static void shadingFrames(const ShadingMaterial& shading, const SurfacePoint& sp, const Vec3& wo,
                              bool front, const Vec3& ng, Frame* frames);

private:
    void record(const RTCRay& ray, bool shadow);
    // Whether Embree may trace a ray from `origin` along `direction`; counts
    // it in the pass's refused rays when not.
    bool traceable(const Vec3& origin, const Vec3& direction, float tNear, float tFar) const;

    const PassContext& m_ctx;
    std::vector<PathTracer::RecordedRay>* m_recorded;
    RTCIntersectContext m_intersect;
    uint64_t m_rays = 0;
};

}  // namespace vlrsdk::trace
