// Unidirectional path tracing with next-event estimation. Camera rays and
// bounces are traced one at a time with rtcIntersect1 over 16x16 tiles that
// oneTBB spreads over the cores. Each pixel of each pass takes its numbers
// from a PixelSampler (low-discrepancy points that depend on the pixel, the
// pass and the dimension only), so the accumulated sum does not depend on
// thread scheduling.
//
// Path length: `maxRecursion` counts scattering events; 0 shows only what
// emits (lights seen directly), 1 adds direct lighting, and so on. The
// preview flag does not shorten paths: an image accumulated with it must
// converge to the same result as one without. Passing straight through a
// transparent surface is not a scattering event (at most 64 of them per
// path).
//
// Russian roulette, after three bounces, ends only paths whose throughput
// has fallen below a tenth (RenderSettings::rouletteThroughput), with the
// probability that brings the survivors' weight back up to it. Ending every
// path in proportion to its throughput (the usual rule) makes the later
// bounces of a bright interior, where light bounces many times and each
// bounce still carries much of it, the noisiest part of the image: in a
// closed grey room that costs several times the noise per second that
// tracing those bounces does.
//
// A scene without lights and without emitting surfaces renders black; the
// add-in supplies its own default lights.
//
// Display transform of resolve(): exposure 1, no tone curve, sRGB encoding,
// clamped to [0, 1]; alpha 1.
#include "PathTracer.h"

#include <embree3/rtcore.h>
#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "Bsdf.h"
#include "CameraRays.h"
#include "EmbreeScene.h"
#include "PixelSampler.h"
#include "Sampling.h"
#include "SceneLights.h"
#include "ShadingMaterial.h"
#include "Texture.h"

namespace vlrsdk::trace {

namespace {

// Worker threads: all cores, unless VLR_SDK_THREADS limits them. Runs under
// ThreadSanitizer use 1: oneTBB's and Embree's own synchronisation is not
// instrumented, so their worker threads would only yield false reports.
int configuredThreads()
{
    const char* value = std::getenv("VLR_SDK_THREADS");
    const int threads = value ? std::atoi(value) : 0;
    return threads > 0 ? threads : 0;
}

// Never destroyed: a render thread of the host may still be ending while
// the process tears down its statics.
tbb::task_arena& renderArena()
{
    static tbb::task_arena* arena =
        new tbb::task_arena(configuredThreads() > 0 ? configuredThreads() : tbb::task_arena::automatic);
    return *arena;
}

constexpr int kTileSize = 16;
constexpr int kMaxPassThroughs = 64;
constexpr int kRouletteDepth = 3;
constexpr size_t kScenesKept = 4;
// Dimension pairs of the pixel sampler: the pixel position, then per
// scattering event the light sample, the BSDF sample and the two choices
// (which light, which lobe).
constexpr uint32_t kPixelPair = 0;
constexpr uint32_t kPairsPerEvent = 3;
constexpr uint32_t kLightPair = 0, kBsdfPair = 1, kChoicePair = 2;
constexpr float kInfinity = std::numeric_limits<float>::infinity();

struct PassContext {
    RTCScene scene;
    const EmbreeScene* embree;
    const SceneLights* lights;
    unsigned maxDepth;
    float rayEpsilon;
    bool anyTransparent;
    float rouletteThroughput;
};

float maxAbs(const Vec3& p)
{
    return std::max(std::fabs(p.x), std::max(std::fabs(p.y), std::fabs(p.z)));
}

// Moves a ray origin off the surface to the side `direction` leaves on.
// The user's epsilon applies as given; far from the origin it grows with
// the coordinates' magnitude so float rounding cannot put it back inside.
Vec3 offsetOrigin(const Vec3& p, const Vec3& ng, const Vec3& direction, float epsilon)
{
    const float offset = std::max(epsilon, 4e-6f * maxAbs(p));
    return p + ng * (dot(direction, ng) > 0.f ? offset : -offset);
}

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

class PathIntegrator {
public:
    PathIntegrator(const PassContext& context, PixelSampler& sampler,
                   std::vector<PathTracer::RecordedRay>* recorded)
        : m_ctx(context), m_sampler(sampler), m_recorded(recorded)
    {
        rtcInitIntersectContext(&m_intersect);
    }

    uint64_t rays() const { return m_rays; }

    Vec3 radiance(const Ray& cameraRay)
    {
        Vec3 L(0.f), beta(1.f);
        Vec3 origin = cameraRay.origin, direction = cameraRay.direction;
        float tNear = cameraRay.tNear, tFar = cameraRay.tFar;
        unsigned depth = 0;
        int passThroughs = 0;
        bool specular = true;  // the camera ray counts as specular: no MIS
        float previousPdf = 0.f;
        Vec3 previousPoint = origin;

        for (;;) {
            RTCRayHit rayHit;
            setRay(rayHit.ray, origin, direction, tNear, tFar);
            rayHit.hit.geomID = RTC_INVALID_GEOMETRY_ID;
            rayHit.hit.instID[0] = RTC_INVALID_GEOMETRY_ID;
            trace(rayHit);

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
                    origin = offsetOrigin(sp.position, ng, direction, m_ctx.rayEpsilon);
                    tNear = 0.f;
                    if (std::isfinite(tFar)) tFar = std::max(0.f, tFar - rayHit.ray.tfar);
                    continue;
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
            shadingFrames(shading, sp, wo, front, ng, frames);
            const Bsdf bsdf(params, wo, ng, front, frames);
            if (!bsdf.scatters()) break;

            // The choices only matter with more than one lobe or light to pick.
            const bool choosing = bsdf.picksLobe() || m_ctx.lights->hasAreaLights();
            const Point2 choices = choosing ? m_sampler.get2D(pairs + kChoicePair) : Point2{};
            if (bsdf.hasNonDelta()) L += beta * directLight(bsdf, sp.position, ng, pairs, choices.x);

            BsdfSample bs;
            const Point2 u = m_sampler.get2D(pairs + kBsdfPair);
            if (!bsdf.sample(choices.y, m_sampler.next(), u.x, u.y, &bs)) break;
            beta *= bs.weight;
            specular = bs.delta;
            previousPdf = bs.pdf;
            previousPoint = sp.position;

            if (depth > kRouletteDepth) {
                const float survive = maxComponent(beta) / m_ctx.rouletteThroughput;
                if (survive < 1.f) {
                    if (m_sampler.next() >= survive) break;
                    beta /= survive;
                }
            }
            if (isBlack(beta) || !isFinite(beta)) break;

            origin = offsetOrigin(sp.position, ng, bs.wi, m_ctx.rayEpsilon);
            direction = bs.wi;
            tNear = 0.f;
            tFar = kInfinity;
        }
        return L;
    }

private:
    void trace(RTCRayHit& rayHit)
    {
        if (m_recorded) record(rayHit.ray, false);
        rtcIntersect1(m_ctx.scene, &m_intersect, &rayHit);
        ++m_rays;
    }

    void traceShadow(RTCRay& ray)
    {
        if (m_recorded) record(ray, true);
        rtcOccluded1(m_ctx.scene, &m_intersect, &ray);
        ++m_rays;
    }

    void record(const RTCRay& ray, bool shadow)
    {
        m_recorded->push_back({{ray.org_x, ray.org_y, ray.org_z},
                               {ray.dir_x, ray.dir_y, ray.dir_z},
                               ray.tnear,
                               ray.tfar,
                               shadow});
    }

    static Vec3 transmittance(const SurfaceParameters& params, float distance)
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

    void shadingFrames(const ShadingMaterial& shading, const SurfacePoint& sp, const Vec3& wo, bool front,
                       const Vec3& ng, Frame* frames) const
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
            if (dot(mapped, wo) <= 1e-4f) continue;
            frames[layer] = Frame::fromNormalTangent(mapped, base.t);
        }
    }

    // Fraction of light that reaches `distance` along the ray (transparent
    // surfaces let part of it through).
    float visibility(const Vec3& origin, const Vec3& direction, float distance)
    {
        if (!m_ctx.anyTransparent) {
            RTCRay ray;
            setRay(ray, origin, direction, 0.f, distance);
            traceShadow(ray);
            return ray.tfar < 0.f ? 0.f : 1.f;
        }
        float through = 1.f;
        float tNear = 0.f;
        for (int i = 0; i <= kMaxPassThroughs; ++i) {
            RTCRayHit rayHit;
            setRay(rayHit.ray, origin, direction, tNear, distance);
            rayHit.hit.geomID = RTC_INVALID_GEOMETRY_ID;
            rayHit.hit.instID[0] = RTC_INVALID_GEOMETRY_ID;
            trace(rayHit);
            if (rayHit.hit.geomID == RTC_INVALID_GEOMETRY_ID) return through;
            const InstanceRecord* record = m_ctx.embree->record(rayHit.hit.instID[0]);
            if (!record || !record->shading->mayBeTransparent()) return 0.f;
            const SurfacePoint sp =
                EmbreeScene::surfacePoint(*record, rayHit.hit.primID, rayHit.hit.u, rayHit.hit.v);
            through *= record->shading->transparency(sp.u, sp.v);
            if (through <= 0.f) return 0.f;
            const float t = rayHit.ray.tfar;
            tNear = t + std::max(m_ctx.rayEpsilon, 4e-6f * (t + maxAbs(origin)));
        }
        return 0.f;
    }

    // Every point, spot and directional light (or one of them, picked, in
    // scenes with very many) plus one picked of the others. The random
    // numbers drawn depend only on the scene, never on what the rays hit.
    Vec3 directLight(const Bsdf& bsdf, const Vec3& p, const Vec3& ng, uint32_t pairs, float uSelect)
    {
        const SceneLights& lights = *m_ctx.lights;
        const float uDelta = lights.picksOneDeltaLight() ? m_sampler.next() : 0.f;
        Vec3 total(0.f);
        LightSample ls;
        for (size_t i = 0, n = lights.deltaSamples(); i < n; ++i)
            if (lights.sampleDelta(p, i, uDelta, &ls)) total += shadowedContribution(bsdf, p, ng, ls);
        if (lights.hasAreaLights()) {
            const Point2 u = m_sampler.get2D(pairs + kLightPair);
            if (lights.sampleArea(p, uSelect, m_sampler.next(), u.x, u.y, &ls))
                total += shadowedContribution(bsdf, p, ng, ls);
        }
        return total;
    }

    Vec3 shadowedContribution(const Bsdf& bsdf, const Vec3& p, const Vec3& ng, const LightSample& ls)
    {
        float bsdfPdf = 0.f;
        const Vec3 f = bsdf.evaluate(ls.wi, &bsdfPdf);
        if (isBlack(f)) return Vec3(0.f);
        const Vec3 origin = offsetOrigin(p, ng, ls.wi, m_ctx.rayEpsilon);
        float distance = kInfinity;
        if (std::isfinite(ls.distance)) {
            distance = ls.distance * (1.f - 1e-4f) - std::max(m_ctx.rayEpsilon, 4e-6f * maxAbs(p));
            if (!(distance > 0.f)) return Vec3(0.f);
        }
        const float through = visibility(origin, ls.wi, distance);
        if (through <= 0.f) return Vec3(0.f);
        // Bounces never hit a delta light, so its sample takes all the weight.
        const float weight = ls.delta ? 1.f : powerHeuristic(ls.pdf, bsdfPdf);
        return f * ls.radiance * (through * weight / ls.pdf);
    }

    const PassContext& m_ctx;
    PixelSampler& m_sampler;
    std::vector<PathTracer::RecordedRay>* m_recorded;
    RTCIntersectContext m_intersect;
    uint64_t m_rays = 0;
};

}  // namespace

struct PathTracer::Impl {
    struct SceneState {
        std::unique_ptr<EmbreeScene> embree;
        SceneLights lights;
        uint64_t lastUsed = 0;
        bool emittersStale = true;
    };

    RTCDevice device = nullptr;
    std::atomic<int64_t> embreeBytes{0};
    std::unordered_map<uint64_t, SceneState> scenes;
    MaterialCache materials;
    TextureCache textures;
    LightCache lightCache;
    uint64_t useCounter = 0;
    Statistics statistics;
    RayRecording* recording = nullptr;

    static bool monitor(void* user, ssize_t bytes, bool)
    {
        static_cast<Impl*>(user)->embreeBytes.fetch_add(bytes, std::memory_order_relaxed);
        return true;
    }

    Impl()
    {
        const std::string config =
            configuredThreads() > 0 ? "threads=" + std::to_string(configuredThreads()) : "";
        device = rtcNewDevice(config.empty() ? nullptr : config.c_str());
        if (!device) throw std::runtime_error("cannot create the Embree device");
        rtcSetDeviceMemoryMonitorFunction(device, &Impl::monitor, this);
    }
    ~Impl()
    {
        scenes.clear();
        rtcReleaseDevice(device);
    }

    SceneState& sceneState(uint64_t id)
    {
        auto it = scenes.find(id);
        if (it == scenes.end()) {
            if (scenes.size() >= kScenesKept) {
                auto oldest = scenes.begin();
                for (auto s = scenes.begin(); s != scenes.end(); ++s)
                    if (s->second.lastUsed < oldest->second.lastUsed) oldest = s;
                scenes.erase(oldest);
            }
            SceneState state;
            state.embree = std::make_unique<EmbreeScene>(device, EmbreeScene::BuildQuality::Medium);
            it = scenes.emplace(id, std::move(state)).first;
        }
        it->second.lastUsed = ++useCounter;
        return it->second;
    }
};

PathTracer::PathTracer() : m_impl(std::make_unique<Impl>())
{
}
PathTracer::~PathTracer() = default;

const PathTracer::Statistics& PathTracer::lastPassStatistics() const
{
    return m_impl->statistics;
}

void PathTracer::recordRays(RayRecording* recording)
{
    m_impl->recording = recording;
}

void PathTracer::forgetScene(uint64_t sceneId)
{
    m_impl->scenes.erase(sceneId);
}

void PathTracer::renderPass(const SceneSnapshot& snapshot, const RenderSettings& settings,
                            Accumulation& accumulation)
{
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    Statistics& stats = m_impl->statistics;
    stats = Statistics{};

    const int width = accumulation.width, height = accumulation.height;
    if (width <= 0 || height <= 0) {
        accumulation.sum.clear();
        ++accumulation.passes;
        return;
    }
    const size_t pixelCount = size_t(width) * size_t(height);
    if (accumulation.sum.size() != 4 * pixelCount) {
        accumulation.sum.assign(4 * pixelCount, 0.f);
        accumulation.passes = 0;
    }
    const uint32_t passIndex = accumulation.passes;

    Impl::SceneState* state = nullptr;
    if (snapshot.sceneId != 0) {
        state = &m_impl->sceneState(snapshot.sceneId);
        // The emitter table points into the instance records: until a
        // rebuild has succeeded it counts as stale, even if an update throws.
        const bool wasStale = state->emittersStale;
        state->emittersStale = true;
        // In the render arena: its worker limit applies to the BVH builds too.
        EmbreeScene::UpdateResult changes;
        renderArena().execute([&] {
            changes = state->embree->update(snapshot.instances, m_impl->materials, m_impl->textures);
        });
        state->lights.build(snapshot.lights, *state->embree,
                            wasStale || changes.geometryChanged || changes.materialsChanged,
                            m_impl->lightCache);
        state->emittersStale = false;
    }
    m_impl->materials.prune();
    m_impl->textures.prune();
    m_impl->lightCache.prune();
    const auto built = Clock::now();
    stats.sceneUpdateSeconds = std::chrono::duration<double>(built - start).count();

    float* sum = accumulation.sum.data();
    if (!state) {
        // No scene: black, but the pass still counts.
        for (size_t i = 0; i < pixelCount; ++i) sum[4 * i + 3] += 1.f;
        ++accumulation.passes;
        stats.renderSeconds = std::chrono::duration<double>(Clock::now() - built).count();
        stats.embreeBytes = m_impl->embreeBytes.load();
        return;
    }

    PassContext context;
    context.scene = state->embree->handle();
    context.embree = state->embree.get();
    context.lights = &state->lights;
    context.maxDepth = settings.maxRecursion;
    context.rayEpsilon =
        settings.rayEpsilon > 0.f && std::isfinite(settings.rayEpsilon) ? settings.rayEpsilon : 0.f;
    context.anyTransparent = state->embree->anyTransparent();
    context.rouletteThroughput = settings.rouletteThroughput > 0.f ? settings.rouletteThroughput : 1.f;
    const CameraRays camera(snapshot.camera, snapshot.hasCamera, width, height);

    const int tilesX = (width + kTileSize - 1) / kTileSize;
    const int tilesY = (height + kTileSize - 1) / kTileSize;
    std::atomic<uint64_t> rays{0};
    RayRecording* recording = m_impl->recording;
    if (recording) {
        recording->tileSize = kTileSize;
        recording->tiles.assign(size_t(tilesX) * size_t(tilesY), {});
    }

    renderArena().execute([&] {
        tbb::parallel_for(
            tbb::blocked_range<int>(0, tilesX * tilesY), [&](const tbb::blocked_range<int>& range) {
                uint64_t tileRays = 0;
                for (int tile = range.begin(); tile != range.end(); ++tile) {
                    std::vector<RecordedRay>* recorded =
                        recording ? &recording->tiles[size_t(tile)] : nullptr;
                    const int x0 = (tile % tilesX) * kTileSize, y0 = (tile / tilesX) * kTileSize;
                    const int x1 = std::min(x0 + kTileSize, width), y1 = std::min(y0 + kTileSize, height);
                    for (int y = y0; y < y1; ++y)
                        for (int x = x0; x < x1; ++x) {
                            const uint64_t pixel = uint64_t(y) * uint64_t(width) + uint64_t(x);
                            PixelSampler sampler(settings.sequence, pixel, passIndex, settings.seed);
                            PathIntegrator integrator(context, sampler, recorded);
                            const Point2 jitter = sampler.get2D(kPixelPair);
                            Vec3 L = integrator.radiance(
                                camera.generate(float(x) + jitter.x, float(y) + jitter.y));
                            tileRays += integrator.rays();
                            // One bad sample must not poison every later pass.
                            if (!isFinite(L)) L = Vec3(0.f);
                            float* out = sum + 4 * pixel;
                            out[0] += L.x;
                            out[1] += L.y;
                            out[2] += L.z;
                            out[3] += 1.f;
                        }
                }
                rays.fetch_add(tileRays, std::memory_order_relaxed);
            });
    });

    ++accumulation.passes;
    stats.rays = rays.load();
    stats.renderSeconds = std::chrono::duration<double>(Clock::now() - built).count();
    stats.embreeBytes = m_impl->embreeBytes.load();
}

namespace {

template <typename Transform>
void resolveWith(const Accumulation& accumulation, float* rgba, Transform transform)
{
    const size_t pixels = size_t(std::max(accumulation.width, 0)) * size_t(std::max(accumulation.height, 0));
    const bool valid = accumulation.passes > 0 && accumulation.sum.size() >= 4 * pixels;
    const float scale = valid ? 1.f / float(accumulation.passes) : 0.f;
    renderArena().execute([&] {
        tbb::parallel_for(
            tbb::blocked_range<size_t>(0, pixels, 4096), [&](const tbb::blocked_range<size_t>& r) {
                for (size_t i = r.begin(); i != r.end(); ++i) {
                    for (size_t c = 0; c < 3; ++c)
                        rgba[4 * i + c] = valid ? transform(accumulation.sum[4 * i + c] * scale) : 0.f;
                    rgba[4 * i + 3] = 1.f;
                }
            });
    });
}

}  // namespace

void PathTracer::resolve(const Accumulation& accumulation, float* rgba)
{
    resolveWith(accumulation, rgba, [](float v) {
        if (!(v > 0.f)) return 0.f;
        return std::min(1.f, linearToSrgb(std::min(v, 1.f)));
    });
}

void PathTracer::average(const Accumulation& accumulation, float* rgba)
{
    resolveWith(accumulation, rgba, [](float v) { return v; });
}

}  // namespace vlrsdk::trace
