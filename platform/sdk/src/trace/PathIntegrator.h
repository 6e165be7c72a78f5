// Radiance along one camera ray: a path from the eye with next-event
// estimation at every surface (PathTracer.cpp describes the rules).
#pragma once

#include <vector>

#include "CameraRays.h"
#include "PassContext.h"
#include "PathTracer.h"
#include "PixelSampler.h"
#include "RayQueries.h"

namespace vlrsdk::trace {

class Bsdf;
struct LightSample;

class PathIntegrator {
public:
    PathIntegrator(const PassContext& context, PixelSampler& sampler,
                   std::vector<PathTracer::RecordedRay>* recorded);

    uint64_t rays() const { return m_queries.rays(); }

    Vec3 radiance(const Ray& cameraRay);

private:
    // What weighs a next-event estimate of a point, spot or directional
    // light against the light paths (LightPathWeights.h).
    struct LightPathState {
        bool reachable = false;  // light paths can produce the path so far
        unsigned vertex = 0;     // the surface the path is at, 1 for x1
        float cameraDensity = 0.f;
        float firstPdf = 0.f;
        float cosines = 1.f;
        // The surface point before this one, as Embree found it.
        const InstanceRecord* previousRecord = nullptr;
        unsigned previousPrimitive = 0;
        float previousU = 0.f, previousV = 0.f;
    };

    // Whether a light path scattered at `sp` (`ng` turned to where the path
    // came from) could go on to the path's previous surface point.
    bool lightPathReaches(const SurfacePoint& sp, const Vec3& ng, const LightPathState& lightPath) const;

    // `lightPath`: the path so far when light paths may end it here, else null.
    // `ng`: the geometric normal on the side the path arrived from.
    Vec3 directLight(const Bsdf& bsdf, const SurfacePoint& sp, const Vec3& ng, uint32_t pairs, float uSelect,
                     const LightPathState* lightPath);
    Vec3 shadowedContribution(const Bsdf& bsdf, const SurfacePoint& sp, const Vec3& ng, const LightSample& ls,
                              const LightPathState* lightPath);
    static Vec3 transmittance(const SurfaceParameters& params, float distance);

    const PassContext& m_ctx;
    PixelSampler& m_sampler;
    RayQueries m_queries;
};

}  // namespace vlrsdk::trace
