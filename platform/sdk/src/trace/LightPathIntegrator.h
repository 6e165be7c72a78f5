// One light path: leaves a point, spot or directional light towards the
// surfaces that reflect specularly (SceneLights::sampleEmission), bounces
// off surfaces as light does, and at every surface is joined to the eye;
// each join that the eye sees adds to one pixel. Together with the camera
// paths' next-event estimates, weighed against them (LightPathWeights.h),
// they find the lights' reflections in glossy surfaces thrown onto other
// surfaces (caustics), which camera paths find only by chance.
//
// Light paths pass through transparent surfaces as camera paths do, but
// end where light would be refracted (camera paths give those paths all
// the weight).
#pragma once

#include <vector>

#include "CameraRays.h"
#include "PassContext.h"
#include "PathTracer.h"
#include "PixelSampler.h"
#include "RayQueries.h"

namespace vlrsdk::trace {

// Light a path adds to one pixel of the pass.
struct Splat {
    uint32_t pixel;
    Vec3 radiance;
};

class LightPathIntegrator {
public:
    LightPathIntegrator(const PassContext& context, PixelSampler& sampler,
                        std::vector<PathTracer::RecordedRay>* recorded);

    uint64_t rays() const { return m_queries.rays(); }

    // Traces one path and appends what it adds to the image of `width` x
    // `height` pixels to `splats` (already divided by the number of paths).
    void trace(int width, int height, std::vector<Splat>& splats);

private:
    const PassContext& m_ctx;
    PixelSampler& m_sampler;
    RayQueries m_queries;
};

}  // namespace vlrsdk::trace
