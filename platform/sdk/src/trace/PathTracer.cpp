// Path tracing with next-event estimation (PathIntegrator), and light
// paths joined to the eye for the lights' reflections in glossy surfaces
// (LightPathIntegrator, weighed against the camera paths as
// LightPathWeights.h says). Rays are traced one at a time with
// rtcIntersect1: camera paths over 16x16 tiles, light paths in blocks, both
// spread over the cores by oneTBB. Each pixel of each pass, and each light
// path, takes its numbers from a PixelSampler (low-discrepancy points that
// depend on the pixel or path, the pass and the dimension only), and the
// light paths' additions are summed in block order, so the accumulated sum
// does not depend on thread scheduling.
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
// The first pass of an image is quick (renderPass()) and weighs a
// sixteenth of the others in the average (Accumulation::weight).
//
// A scene without lights and without emitting surfaces renders black; the
// add-in supplies its own default lights.
//
// Display transform of resolve(): exposure 1, no tone curve, sRGB encoding,
// clamped to [0, 1]; alpha 1.
#include "PathTracer.h"

#include <embree3/rtcore.h>
#include <tbb/blocked_range.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "CameraRays.h"
#include "EmbreeScene.h"
#include "LightPathIntegrator.h"
#include "MarkedParallelFor.h"
#include "PassContext.h"
#include "PathIntegrator.h"
#include "PixelSampler.h"
#include "RenderArena.h"
#include "SceneLights.h"
#include "ShadingMaterial.h"
#include "Texture.h"
#include "Transform.h"

namespace vlrsdk::trace {

namespace {

constexpr int kTileSize = 16;
constexpr size_t kScenesKept = 4;
constexpr uint32_t kPixelPair = 0;
// Light paths are traced in blocks of this many; each block keeps what it
// adds to the image apart, and the blocks are added in order, so the sum
// does not depend on thread scheduling.
constexpr uint64_t kLightPathBlock = 4096;
// The weight of a quick first pass (renderPass()) in the average: it
// is several times noisier than the passes after it, and an image that
// weighed it like them would stay noisier for hundreds of passes. Any
// fixed weights keep the average's expectation.
constexpr float kQuickPassWeight = 1.f / 16.f;
// Light paths take the sampler's numbers of a "pixel" with this bit set.
constexpr uint64_t kLightPathStream = uint64_t(1) << 36;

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
    std::vector<std::vector<Splat>> splatBlocks;  // kept between passes: no allocation per pass

    static bool monitor(void* user, ssize_t bytes, bool)
    {
        static_cast<Impl*>(user)->embreeBytes.fetch_add(bytes, std::memory_order_relaxed);
        return true;
    }

    Impl()
    {
        // Its workers start before Embree hands any task over (RenderArena.h).
        renderArena();
        const std::string config =
            configuredRenderThreads() > 0 ? "threads=" + std::to_string(configuredRenderThreads()) : "";
        device = rtcNewDevice(config.empty() ? nullptr : config.c_str());
        if (!device) {
            // Embree files why a device could not be made under no device.
            if (rtcGetDeviceError(nullptr) == RTC_ERROR_OUT_OF_MEMORY) throw std::bad_alloc();
            throw std::runtime_error("cannot create the Embree device");
        }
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
        accumulation.weight += 1.0;
        return;
    }
    const size_t pixelCount = size_t(width) * size_t(height);
    if (accumulation.sum.size() != 4 * pixelCount) {
        accumulation.sum.assign(4 * pixelCount, 0.f);
        accumulation.passes = 0;
        accumulation.weight = 0.0;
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
        accumulation.weight += 1.0;
        stats.renderSeconds = std::chrono::duration<double>(Clock::now() - built).count();
        stats.embreeBytes = m_impl->embreeBytes.load();
        return;
    }

    const CameraRays camera(snapshot.camera, snapshot.hasCamera, width, height);
    PassContext context;
    context.scene = state->embree->handle();
    context.embree = state->embree.get();
    context.lights = &state->lights;
    context.camera = &camera;
    context.maxDepth = settings.maxRecursion;
    context.offsets = settings.rayOffsetScale > 0.f ? RayOffsets::withScale(settings.rayOffsetScale)
                                                    : RayOffsets(settings.rayEpsilon);
    context.anyTransparent = state->embree->anyTransparent();
    // Rays start just off the surfaces, at the eye (or on an orthographic
    // camera's plane), at a point or spot light or on a directional light's
    // disc behind the scene: the farthest of those bounds every ray.
    context.rayReach = std::max({state->embree->surfaceRayReach(context.offsets.scale()), camera.rayReach(),
                                 state->lights.rayReach()});
    // The model first: its own coordinates name the cause.
    state->embree->checkRange(context.rayReach);
    if (!(context.rayReach <= 10.f * EmbreeScene::kLargestCoordinate))
        throw std::range_error("the camera or a light lies beyond the renderer's range");
    std::atomic<uint64_t> raysRefused{0};
    context.raysRefused = &raysRefused;
    context.rouletteThroughput = settings.rouletteThroughput > 0.f ? settings.rouletteThroughput : 1.f;
    // The first pass of an image, at about half the cost so that the image
    // appears soon after the scene changes: one point, spot or directional
    // light per shading point, Russian roulette from the first bounce that
    // ends a path with at least half the chance of the usual rule, and no
    // light paths. Each keeps every pixel's expectation; the pass is only
    // noisier, and counts less (kQuickPassWeight).
    const bool quick = passIndex == 0 && settings.quickFirstPass;
    if (quick) {
        context.oneDeltaLight = true;
        context.rouletteDepth = 0;
        context.rouletteThroughput = 2.f;
    }
    const float passWeight = quick ? kQuickPassWeight : 1.f;
    const uint64_t lightPaths =
        !quick && camera.perspective() && context.maxDepth > 0 && state->lights.emitsLightPaths() &&
                settings.lightPathsPerPixel > 0.f
            ? uint64_t(std::ceil(double(settings.lightPathsPerPixel) * double(pixelCount)))
            : 0;
    context.lightPaths = float(lightPaths);

    const int tilesX = (width + kTileSize - 1) / kTileSize;
    const int tilesY = (height + kTileSize - 1) / kTileSize;
    const size_t lightBlocks = size_t((lightPaths + kLightPathBlock - 1) / kLightPathBlock);
    std::atomic<uint64_t> rays{0};
    RayRecording* recording = m_impl->recording;
    if (recording) {
        recording->tileSize = kTileSize;
        recording->tiles.assign(size_t(tilesX) * size_t(tilesY) + lightBlocks, {});
    }

    renderArena().execute([&] {
        markedParallelFor(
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
                            L *= passWeight;
                            float* out = sum + 4 * pixel;
                            out[0] += L.x;
                            out[1] += L.y;
                            out[2] += L.z;
                            out[3] += passWeight;
                        }
                }
                rays.fetch_add(tileRays, std::memory_order_relaxed);
            });
    });

    if (lightBlocks > 0) {
        auto& blocks = m_impl->splatBlocks;
        if (blocks.size() < lightBlocks) blocks.resize(lightBlocks);
        renderArena().execute([&] {
            markedParallelFor(
                tbb::blocked_range<size_t>(0, lightBlocks, 1), [&](const tbb::blocked_range<size_t>& range) {
                    uint64_t blockRays = 0;
                    for (size_t block = range.begin(); block != range.end(); ++block) {
                        std::vector<RecordedRay>* recorded =
                            recording ? &recording->tiles[size_t(tilesX) * size_t(tilesY) + block] : nullptr;
                        std::vector<Splat>& splats = blocks[block];
                        splats.clear();
                        const uint64_t first = block * kLightPathBlock;
                        const uint64_t last = std::min(lightPaths, first + kLightPathBlock);
                        for (uint64_t path = first; path < last; ++path) {
                            PixelSampler sampler(settings.sequence, kLightPathStream | path, passIndex,
                                                 settings.seed);
                            LightPathIntegrator integrator(context, sampler, recorded);
                            integrator.trace(width, height, splats);
                            blockRays += integrator.rays();
                        }
                    }
                    rays.fetch_add(blockRays, std::memory_order_relaxed);
                });
        });
        for (size_t block = 0; block < lightBlocks; ++block)
            for (const Splat& splat : m_impl->splatBlocks[block]) {
                float* out = sum + 4 * size_t(splat.pixel);
                out[0] += splat.radiance.x * passWeight;
                out[1] += splat.radiance.y * passWeight;
                out[2] += splat.radiance.z * passWeight;
            }
    }

    ++accumulation.passes;
    accumulation.weight += passWeight;
    stats.rays = rays.load();
    stats.raysRefused = raysRefused.load();
    stats.renderSeconds = std::chrono::duration<double>(Clock::now() - built).count();
    stats.embreeBytes = m_impl->embreeBytes.load();
}

namespace {

template <typename Transform>
void resolveWith(const Accumulation& accumulation, float* rgba, Transform transform)
{
    const size_t pixels = size_t(std::max(accumulation.width, 0)) * size_t(std::max(accumulation.height, 0));
    const bool valid =
        accumulation.passes > 0 && accumulation.weight > 0.0 && accumulation.sum.size() >= 4 * pixels;
    const float scale = valid ? float(1.0 / accumulation.weight) : 0.f;
    renderArena().execute([&] {
        markedParallelFor(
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
