#include "LightPathIntegrator.h"

#include <cmath>
#include <limits>

#include "Bsdf.h"
#include "LightPathWeights.h"
#include "Sampling.h"
#include "SceneLights.h"

namespace vlrsdk::trace {

namespace {

// Dimension pairs: the emission, its pick, then per surface the BSDF
// sample and the lobe choice.
constexpr uint32_t kEmissionPair = 0, kPickPair = 1;
constexpr uint32_t kPairsPerEvent = 2;
constexpr float kInfinity = std::numeric_limits<float>::infinity();

}  // namespace

LightPathIntegrator::LightPathIntegrator(const PassContext& context, PixelSampler& sampler,
                                         std::vector<PathTracer::RecordedRay>* recorded)
    : m_ctx(context), m_sampler(sampler), m_queries(context, recorded)
{
}

void LightPathIntegrator::trace(int width, int height, std::vector<Splat>& splats)
{
    const SceneLights& lights = *m_ctx.lights;
    const CameraRays& camera = *m_ctx.camera;
    LightEmission emission;
    const Point2 uEmission = m_sampler.get2D(kEmissionPair);
    if (!lights.sampleEmission(m_sampler.get2D(kPickPair).x, uEmission.x, uEmission.y, &emission)) return;

    // beta: the light carried to the current surface over the density of
    // the path so far, before the surface's own BSDF; per surface it takes
    // f cos(towards the light, shading) / cos(towards the light, geometric)
    // and, for the next edge, cos(out, geometric) / pdf(out).
    Vec3 beta = emission.weight;
    Vec3 origin = emission.origin, direction = emission.direction;
    // Each ray after the first leaves a point on the line through it
    // (RayOffsets::leaving), so that it lands where light from that point
    // lands.
    float tNear = 0.f;
    float emissionDensity = 0.f;
    float lastPdf = 0.f;  // p(k-1): the first surface's BSDF, seen from the second
    float cosines = 1.f;
    int passThroughs = 0;

    for (unsigned vertex = 1;;) {
        RTCRayHit rayHit;
        m_queries.intersect(rayHit, origin, direction, tNear, kInfinity);
        if (rayHit.hit.geomID == RTC_INVALID_GEOMETRY_ID) return;
        const InstanceRecord* record = m_ctx.embree->record(rayHit.hit.instID[0]);
        if (!record) return;
        const ShadingMaterial& shading = *record->shading;
        const SurfacePoint sp = EmbreeScene::hitPoint(*record, rayHit);
        const Vec3 toLight = -direction;
        const Vec3& gn = sp.geometricNormal;
        const bool front = dot(toLight, gn) > 0.f;
        const Vec3 ng = front ? gn : -gn;
        // Through a transparent surface as a camera path goes through it:
        // by chance, in proportion to its transparency.
        if (shading.mayBeTransparent()) {
            const float transparency = shading.transparency(sp.u, sp.v);
            if (transparency > 0.f && m_sampler.next() < transparency) {
                if (++passThroughs > kMaxPassThroughs) return;
                const RayStart start = m_ctx.offsets.leaving(sp.position, ng, sp.offset, direction);
                origin = start.origin;
                tNear = start.tNear;
                continue;
            }
        }
        if (vertex == 1 && !shading.reflectsSpecularly()) return;
        const float cosLight = std::fabs(dot(gn, toLight));
        if (!(cosLight > 0.f)) return;
        if (vertex == 1)
            emissionDensity = lights.emissionDensity(emission.light, sp.position, gn);
        else
            cosines *= cosLight;
        const SurfaceParameters params = shading.evaluate(sp.u, sp.v);

        // Joined to the eye, in the pixel that sees the point: far from the
        // origin the rounding of sp.position can move it by more than a
        // pixel, and a pattern of pixels left without light paths shows.
        CameraRays::Projection eye;
        if (vertex >= 2 &&
            camera.projectFromEye(
                EmbreeScene::pointFrom(*record, rayHit.hit.primID, rayHit.hit.u, rayHit.hit.v, camera.eye()),
                &eye) &&
            dot(eye.toEye, ng) > 0.f) {
            Frame frames[int(NormalLayer::Count)];
            RayQueries::shadingFrames(shading, sp, eye.toEye, front, ng, frames);
            const Bsdf bsdf(params, eye.toEye, ng, front, frames);
            float firstPdf = 0.f;
            const Vec3 f = bsdf.hasNonDelta() ? bsdf.evaluate(toLight, &firstPdf) : Vec3(0.f);
            if (!isBlack(f)) {
                const float cosEye = std::fabs(dot(gn, eye.toEye));
                LightPathTerms terms;
                terms.lightPaths = m_ctx.lightPaths;
                terms.emission = emissionDensity;
                terms.nextEventPick = lights.nextEventPick(emission.light);
                terms.cameraDensity = eye.density * cosEye / (eye.distance * eye.distance);
                terms.lastPdf = lastPdf;
                terms.firstPdf = firstPdf;
                terms.cosines = cosines;
                const float weight = lightPathWeight(lightPathRatio(terms));
                // To where camera rays start, on the near plane.
                const Vec3 start = camera.eye() - eye.toEye * (eye.distance - eye.openDistance);
                const ShadowRay toEye =
                    m_ctx.offsets.between(sp.position, ng, sp.offset, start, Vec3(0.f), 0.f, sp.wayBack);
                if (weight > 0.f && toEye.length > 0.f) {
                    if (m_queries.visibility(toEye) > 0.f) {
                        const Vec3 radiance = beta * f *
                                              (cosEye * eye.density * weight /
                                               (cosLight * eye.distance * eye.distance * m_ctx.lightPaths));
                        const int x = std::clamp(int(eye.x), 0, width - 1);
                        const int y = std::clamp(int(eye.y), 0, height - 1);
                        if (isFinite(radiance) && !isBlack(radiance))
                            splats.push_back({uint32_t(y) * uint32_t(width) + uint32_t(x), radiance});
                    }
                }
            }
        }

        if (vertex >= m_ctx.maxDepth || vertex >= kLightPathSurfaces) return;

        // On, as light goes: sampled from the surface seen from the light,
        // weighed with the BSDF seen from where the light goes next.
        Frame frames[int(NormalLayer::Count)];
        RayQueries::shadingFrames(shading, sp, toLight, front, ng, frames);
        const Bsdf fromLight(params, toLight, ng, front, frames);
        if (!fromLight.scatters()) return;
        const uint32_t pairs = 2 + (vertex - 1) * kPairsPerEvent;
        const Point2 choice = fromLight.picksLobe() ? m_sampler.get2D(pairs + 1) : Point2{};
        const Point2 u = m_sampler.get2D(pairs);
        BsdfSample bs;
        if (!fromLight.sample(choice.x, m_sampler.next(), u.x, u.y, &bs) || bs.transmission) return;
        const float cosOut = std::fabs(dot(gn, bs.wi));
        if (bs.delta) {
            if (vertex == 1) return;  // see lightPathsProduce()
            // A mirror reflects alike both ways.
            beta *= bs.weight * (cosOut / cosLight);
        } else {
            Frame outFrames[int(NormalLayer::Count)];
            RayQueries::shadingFrames(shading, sp, bs.wi, front, ng, outFrames);
            const Bsdf towardsEye(params, bs.wi, ng, front, outFrames);
            float pdfTowardsLight = 0.f;
            const Vec3 f = towardsEye.evaluate(toLight, &pdfTowardsLight);
            if (isBlack(f)) return;
            beta *= f * (cosOut / (cosLight * bs.pdf));
            if (vertex == 1) lastPdf = pdfTowardsLight;
        }
        cosines /= cosOut;

        if (isBlack(beta) || !isFinite(beta)) return;
        const RayStart start = m_ctx.offsets.leaving(sp.position, ng, sp.offset, bs.wi);
        origin = start.origin;
        tNear = start.tNear;
        direction = bs.wi;
        ++vertex;
    }
}

}  // namespace vlrsdk::trace
