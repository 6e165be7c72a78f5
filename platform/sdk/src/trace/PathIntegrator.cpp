#include "PathIntegrator.h"

#include <cmath>
#include <limits>

#include "Bsdf.h"
#include "LightPathWeights.h"
#include "Sampling.h"
#include "SceneLights.h"

namespace vlrsdk::trace {

namespace {

// Dimension pairs of the pixel sampler: the pixel position, then per
// scattering event the light sample, the BSDF sample and the two choices
// (which light, which lobe).
constexpr uint32_t kPairsPerEvent = 3;
constexpr uint32_t kLightPair = 0, kBsdfPair = 1, kChoicePair = 2;
constexpr float kInfinity = std::numeric_limits<float>::infinity();

}  // namespace

PathIntegrator::PathIntegrator(const PassContext& context, PixelSampler& sampler,
                               std::vector<PathTracer::RecordedRay>* recorded)
    : m_ctx(context), m_sampler(sampler), m_queries(context, recorded)
{
}

Vec3 PathIntegrator::radiance(const Ray& cameraRay)
{
    Vec3 L(0.f), beta(1.f);
    Vec3 origin = cameraRay.origin, direction = cameraRay.direction;
    float tNear = cameraRay.tNear, tFar = cameraRay.tFar;
    unsigned depth = 0;
    int passThroughs = 0;
    bool specular = true;  // the camera ray counts as specular: no MIS
    float previousPdf = 0.f;
    Vec3 previousPoint = origin;
    LightPathState lightPath;
    lightPath.reachable = m_ctx.lightPaths > 0.f;

    for (;;) {
        RTCRayHit rayHit;
        m_queries.intersect(rayHit, origin, direction, tNear, tFar);

        if (rayHit.hit.geomID == RTC_INVALID_GEOMETRY_ID) {
            // Clipped camera rays (far plane) see the background too.
            L += beta * m_ctx.lights->escaped(direction, specular ? 0.f : previousPdf);
            break;
        }
        const InstanceRecord* record = m_ctx.embree->record(rayHit.hit.instID[0]);
        if (!record) break;
        const unsigned primitive = rayHit.hit.primID;
        const SurfacePoint sp = EmbreeScene::hitPoint(*record, rayHit);
        const ShadingMaterial& shading = *record->shading;
        const Vec3 wo = -direction;
        const bool front = dot(wo, sp.geometricNormal) > 0.f;
        const Vec3 ng = front ? sp.geometricNormal : -sp.geometricNormal;

        if (shading.mayBeTransparent()) {
            const float transparency = shading.transparency(sp.u, sp.v);
            if (transparency > 0.f && m_sampler.next() < transparency) {
                if (++passThroughs > kMaxPassThroughs) break;
                origin = m_ctx.offsets.origin(sp.position, ng, sp.offset, direction);
                tNear = 0.f;
                if (std::isfinite(tFar)) tFar = std::max(0.f, tFar - rayHit.ray.tfar);
                continue;
            }
        }

        if (lightPath.reachable) {
            const float cosine = std::fabs(dot(sp.geometricNormal, wo));
            if (++lightPath.vertex == 1) {
                const float distance2 = lengthSquared(sp.position - cameraRay.origin);
                lightPath.cameraDensity = m_ctx.camera->pixelDensity(direction) * cosine / distance2;
            } else {
                lightPath.cosines /= cosine;
                if (lightPath.vertex <= kLightPathSurfaces && !lightPathReaches(sp, ng, lightPath))
                    lightPath.reachable = false;
            }
        }

        const SurfaceParameters params = shading.evaluate(sp.u, sp.v);

        // Light absorbed inside a refracting volume on the way out.
        if (!front && shading.hasAbsorption() && params.refractionWeight > 0.f)
            beta *= transmittance(params, rayHit.ray.tfar);

        if (!isBlack(params.emission) && (front || params.emissionDoubleSided)) {
            float weight = 1.f;
            if (!specular) {
                const float lightPdf = m_ctx.lights->emissivePdf(*record, primitive, previousPoint,
                                                                 sp.position, sp.geometricNormal);
                weight = powerHeuristic(previousPdf, lightPdf);
            }
            L += beta * params.emission * weight;
        }

        if (depth >= m_ctx.maxDepth) break;
        const uint32_t pairs = 1 + depth * kPairsPerEvent;
        ++depth;

        Frame frames[int(NormalLayer::Count)];
        RayQueries::shadingFrames(shading, sp, wo, front, ng, frames);
        const Bsdf bsdf(params, wo, ng, front, frames);
        if (!bsdf.scatters()) break;

        // The choices only matter with more than one lobe or light to pick.
        const bool choosing = bsdf.picksLobe() || m_ctx.lights->hasAreaLights();
        const Point2 choices = choosing ? m_sampler.get2D(pairs + kChoicePair) : Point2{};
        if (bsdf.hasNonDelta()) {
            const bool produced =
                lightPath.reachable && lightPathsProduce(lightPath.vertex, shading.reflectsSpecularly());
            L += beta * directLight(bsdf, sp, ng, pairs, choices.x, produced ? &lightPath : nullptr);
        }

        BsdfSample bs;
        const Point2 u = m_sampler.get2D(pairs + kBsdfPair);
        if (!bsdf.sample(choices.y, m_sampler.next(), u.x, u.y, &bs)) break;
        beta *= bs.weight;
        specular = bs.delta;
        previousPdf = bs.pdf;
        previousPoint = sp.position;
        if (lightPath.reachable) {
            // A light path cannot be joined to the eye at a mirror, nor
            // pass through a surface.
            if (bs.transmission || (lightPath.vertex == 1 && bs.delta)) lightPath.reachable = false;
            if (lightPath.vertex == 1) lightPath.firstPdf = bs.pdf;
            lightPath.cosines *= std::fabs(dot(sp.geometricNormal, bs.wi));
            lightPath.previousRecord = record;
            lightPath.previousPrimitive = primitive;
            lightPath.previousU = rayHit.hit.u;
            lightPath.previousV = rayHit.hit.v;
        }

        if (depth > m_ctx.rouletteDepth) {
            const float survive = maxComponent(beta) / m_ctx.rouletteThroughput;
            if (survive < 1.f) {
                if (m_sampler.next() >= survive) break;
                beta /= survive;
            }
        }
        if (isBlack(beta) || !isFinite(beta)) break;

        origin = m_ctx.offsets.origin(sp.position, ng, sp.offset, bs.wi, sp.wayBack);
        direction = bs.wi;
        tNear = 0.f;
        tFar = kInfinity;
    }
    return L;
}

// A light path leaves a surface on the line through its point, but meets
// nothing nearer the surface than RayOffsets::clearance: in a corner, the
// strip of the neighbouring surface along the edge. Camera paths through
// that strip count alone, as no light path lights its pixels. Far from the
// origin the strip is a few float steps of the coordinates wide, and the
// rounding of the previous point's own coordinates would move it across
// the strip's edge: its height is measured from this point in full.
bool PathIntegrator::lightPathReaches(const SurfacePoint& sp, const Vec3& ng,
                                      const LightPathState& lightPath) const
{
    if (!lightPath.previousRecord) return true;
    const Vec3 previous = EmbreeScene::pointFrom(*lightPath.previousRecord, lightPath.previousPrimitive,
                                                 lightPath.previousU, lightPath.previousV, sp.position);
    return dot(previous, ng) > m_ctx.offsets.clearance(sp.offset);
}

Vec3 PathIntegrator::transmittance(const SurfaceParameters& params, float distance)
{
    const Vec3& c = params.absorptionColor;
    const float d = params.absorptionDistance;
    auto channel = [&](float colour) {
        if (colour >= 1.f) return 1.f;
        if (!(d > 0.f)) return 0.f;
        return std::exp(std::log(std::max(colour, 1e-6f)) * distance / d);
    };
    return {channel(c.x), channel(c.y), channel(c.z)};
}

// Every point, spot and directional light (or one of them, picked, in
// scenes with very many) plus one picked of the others. The random
// numbers drawn depend only on the scene, never on what the rays hit.
Vec3 PathIntegrator::directLight(const Bsdf& bsdf, const SurfacePoint& sp, const Vec3& ng, uint32_t pairs,
                                 float uSelect, const LightPathState* lightPath)
{
    const Vec3& p = sp.position;
    const SceneLights& lights = *m_ctx.lights;
    const bool pickOne = m_ctx.oneDeltaLight;
    const float uDelta = pickOne || lights.picksOneDeltaLight() ? m_sampler.next() : 0.f;
    Vec3 total(0.f);
    LightSample ls;
    for (size_t i = 0, n = lights.deltaSamples(pickOne); i < n; ++i)
        if (lights.sampleDelta(p, i, uDelta, pickOne, &ls))
            total += shadowedContribution(bsdf, sp, ng, ls, lightPath);
    if (lights.hasAreaLights()) {
        const Point2 u = m_sampler.get2D(pairs + kLightPair);
        if (lights.sampleArea(p, uSelect, m_sampler.next(), u.x, u.y, &ls))
            total += shadowedContribution(bsdf, sp, ng, ls, nullptr);
    }
    return total;
}

Vec3 PathIntegrator::shadowedContribution(const Bsdf& bsdf, const SurfacePoint& sp, const Vec3& ng,
                                          const LightSample& ls, const LightPathState* lightPath)
{
    float bsdfPdf = 0.f;
    const Vec3 f = bsdf.evaluate(ls.wi, &bsdfPdf);
    if (isBlack(f)) return Vec3(0.f);
    const Vec3& p = sp.position;
    const ShadowRay shadow =
        std::isfinite(ls.distance)
            ? m_ctx.offsets.between(p, ng, sp.offset, ls.position, ls.normal, ls.offset, sp.wayBack)
            : m_ctx.offsets.towards(p, ng, sp.offset, ls.wi, sp.wayBack);
    if (!(shadow.length > 0.f)) return Vec3(0.f);
    float weight = 1.f;
    if (!ls.delta) {
        weight = powerHeuristic(ls.pdf, bsdfPdf);
    } else if (lightPath && dot(ls.wi, ng) > 0.f) {
        // Bounces never hit a delta light; light paths from it may find
        // the same path, and better where it runs through a mirror.
        LightPathTerms terms;
        terms.lightPaths = m_ctx.lightPaths;
        terms.emission = m_ctx.lights->emissionDensity(ls.light, p, ng);
        terms.nextEventPick = ls.pdf;
        terms.cameraDensity = lightPath->cameraDensity;
        terms.lastPdf = bsdfPdf;
        terms.firstPdf = lightPath->firstPdf;
        terms.cosines = lightPath->cosines;
        weight = cameraPathWeight(lightPathRatio(terms));
        if (!(weight > 0.f)) return Vec3(0.f);
    }
    const float through = m_queries.visibility(shadow);
    if (through <= 0.f) return Vec3(0.f);
    return f * ls.radiance * (through * weight / ls.pdf);
}

}  // namespace vlrsdk::trace
