// Ray throughput of the stand-in's path tracer against Embree alone on
// exactly the same rays, and the time from a new scene to its first
// finished pass against Embree's own build of the same geometry, on the
// product shot of the noise benchmark (about a million triangles, 960x540,
// 8 bounces). Plain program: prints its figures beside their targets.
//
// The replay: one pass of the tracer records every ray it traces (camera,
// bounce and shadow rays), tile by tile in tracing order; Embree alone then
// traces exactly those rays (rtcIntersect1 and rtcOccluded1) over the same
// tiles on the same number of threads, in a two-level scene built as the
// tracer builds its own. Tracer and replay alternate so that a machine
// shared with other work slows both alike.
#include <embree3/rtcore.h>
#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/BenchScenes.h"

using namespace bench;

namespace {

constexpr int kWidth = 960, kHeight = 540;

// Embree's own two-level scene of the same meshes and transforms, with the
// tracer's flags and build quality.
class EmbreeAlone {
public:
    // Meshes built one after another (each build spread over the cores by
    // Embree), or side by side as the tracer builds them.
    EmbreeAlone(RTCDevice device, const SceneSnapshot& scene, bool sideBySide = false)
        : m_top(rtcNewScene(device)), m_meshes(scene.instances.size())
    {
        rtcSetSceneFlags(m_top, RTC_SCENE_FLAG_ROBUST);
        rtcSetSceneBuildQuality(m_top, RTC_BUILD_QUALITY_MEDIUM);
        auto build = [&](size_t i) {
            const Mesh& mesh = *scene.instances[i].mesh;
            RTCScene s = rtcNewScene(device);
            rtcSetSceneFlags(s, RTC_SCENE_FLAG_ROBUST);
            rtcSetSceneBuildQuality(s, RTC_BUILD_QUALITY_MEDIUM);
            RTCGeometry g = rtcNewGeometry(device, RTC_GEOMETRY_TYPE_TRIANGLE);
            rtcSetGeometryBuildQuality(g, RTC_BUILD_QUALITY_MEDIUM);
            void* v = rtcSetNewGeometryBuffer(g, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3, 12,
                                              mesh.positions.size() / 3);
            std::memcpy(v, mesh.positions.data(), mesh.positions.size() * 4);
            rtcSetSharedGeometryBuffer(g, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3, mesh.indices.data(), 0,
                                       12, mesh.indices.size() / 3);
            rtcCommitGeometry(g);
            rtcAttachGeometry(s, g);
            rtcReleaseGeometry(g);
            rtcCommitScene(s);
            m_meshes[i] = s;
        };
        if (sideBySide)
            tbb::parallel_for(size_t(0), m_meshes.size(), build);
        else
            for (size_t i = 0; i < m_meshes.size(); ++i) build(i);
        for (size_t i = 0; i < m_meshes.size(); ++i) {
            RTCGeometry instance = rtcNewGeometry(device, RTC_GEOMETRY_TYPE_INSTANCE);
            rtcSetGeometryInstancedScene(instance, m_meshes[i]);
            rtcSetGeometryTransform(instance, 0, RTC_FORMAT_FLOAT3X4_ROW_MAJOR,
                                    scene.instances[i].transform.data());
            rtcCommitGeometry(instance);
            rtcAttachGeometry(m_top, instance);
            rtcReleaseGeometry(instance);
        }
        rtcCommitScene(m_top);
    }
    ~EmbreeAlone()
    {
        for (RTCScene s : m_meshes) rtcReleaseScene(s);
        rtcReleaseScene(m_top);
    }
    EmbreeAlone(const EmbreeAlone&) = delete;
    EmbreeAlone& operator=(const EmbreeAlone&) = delete;

    // Traces the recorded rays; returns the seconds taken.
    double replay(const PathTracer::RayRecording& recording) const
    {
        const auto start = Clock::now();
        tbb::parallel_for(tbb::blocked_range<size_t>(0, recording.tiles.size()),
                          [&](const tbb::blocked_range<size_t>& range) {
                              RTCIntersectContext context;
                              rtcInitIntersectContext(&context);
                              for (size_t tile = range.begin(); tile != range.end(); ++tile)
                                  for (const auto& r : recording.tiles[tile]) {
                                      RTCRayHit rh;
                                      rh.ray.org_x = r.origin[0];
                                      rh.ray.org_y = r.origin[1];
                                      rh.ray.org_z = r.origin[2];
                                      rh.ray.dir_x = r.direction[0];
                                      rh.ray.dir_y = r.direction[1];
                                      rh.ray.dir_z = r.direction[2];
                                      rh.ray.tnear = r.tNear;
                                      rh.ray.tfar = r.tFar;
                                      rh.ray.time = 0.f;
                                      rh.ray.mask = ~0u;
                                      rh.ray.id = 0;
                                      rh.ray.flags = 0;
                                      if (r.shadow) {
                                          rtcOccluded1(m_top, &context, &rh.ray);
                                      } else {
                                          rh.hit.geomID = RTC_INVALID_GEOMETRY_ID;
                                          rh.hit.instID[0] = RTC_INVALID_GEOMETRY_ID;
                                          rtcIntersect1(m_top, &context, &rh);
                                      }
                                  }
                          });
        return seconds(start, Clock::now());
    }

private:
    RTCScene m_top;
    std::vector<RTCScene> m_meshes;
};

size_t rayCount(const PathTracer::RayRecording& recording, bool shadow)
{
    size_t n = 0;
    for (const auto& tile : recording.tiles)
        for (const auto& r : tile) n += r.shadow == shadow;
    return n;
}

}  // namespace

int main()
{
    const SceneSnapshot scene = productScene();
    const size_t tris = triangles(scene);
    size_t meshBytes = 0;
    for (const auto& i : scene.instances)
        meshBytes += (i.mesh->positions.size() + i.mesh->normals.size() + i.mesh->uvs.size()) * 4 +
                     i.mesh->indices.size() * 4;
    std::printf("product shot: %zu triangles, %zu instances, %dx%d, 8 bounces, %d threads\n", tris,
                scene.instances.size(), kWidth, kHeight, tbb::this_task_arena::max_concurrency());

    RTCDevice device = rtcNewDevice(nullptr);
    RenderSettings settings;

    // A new scene: Embree's own builds against the tracer's build and first
    // pass, three times each, alternating; the fastest of each counts.
    double embreeBuild = 1e30, embreeSideBySide = 1e30, firstPass = 1e30, tracerBuild = 0.0, tracerPass = 0.0;
    int64_t embreeBytes = 0;
    for (int round = 0; round < 3; ++round) {
        auto t0 = Clock::now();
        {
            const EmbreeAlone alone(device, scene);
            embreeBuild = std::min(embreeBuild, seconds(t0, Clock::now()));
        }
        t0 = Clock::now();
        {
            const EmbreeAlone alone(device, scene, true);
            embreeSideBySide = std::min(embreeSideBySide, seconds(t0, Clock::now()));
        }
        PathTracer tracer;
        Accumulation acc;
        acc.width = kWidth;
        acc.height = kHeight;
        t0 = Clock::now();
        tracer.renderPass(scene, settings, acc);
        const double total = seconds(t0, Clock::now());
        if (total < firstPass) {
            firstPass = total;
            tracerBuild = tracer.lastPassStatistics().sceneUpdateSeconds;
            tracerPass = tracer.lastPassStatistics().renderSeconds;
            embreeBytes = tracer.lastPassStatistics().embreeBytes;
        }
    }

    // Steady passes against the replay of their rays.
    const EmbreeAlone alone(device, scene);
    PathTracer tracer;
    Accumulation acc;
    acc.width = kWidth;
    acc.height = kHeight;
    tracer.renderPass(scene, settings, acc);
    PathTracer::RayRecording recording;
    double tracerSeconds = 0.0, replaySeconds = 0.0;
    uint64_t tracerRays = 0, replayRays = 0;
    for (int round = 0; round < 6; ++round) {
        tracer.recordRays(&recording);
        tracer.renderPass(scene, settings, acc);  // recording costs time: not counted
        tracer.recordRays(nullptr);
        const uint64_t recorded = tracer.lastPassStatistics().rays;
        // The same pass again, unrecorded: the accumulation is not what is measured.
        --acc.passes;
        tracer.renderPass(scene, settings, acc);
        tracerSeconds += tracer.lastPassStatistics().renderSeconds;
        tracerRays += tracer.lastPassStatistics().rays;
        replaySeconds += alone.replay(recording);
        replayRays += recorded;
    }
    const double tracerRate = double(tracerRays) / tracerSeconds,
                 replayRate = double(replayRays) / replaySeconds;
    const size_t shadowRays = rayCount(recording, true), allRays = shadowRays + rayCount(recording, false);

    // An edit: one sphere replaced (new geometry version), one moved.
    SceneSnapshot edited = scene;
    edited.instances[3].geometryVersion = 2;
    edited.instances[3].mesh = tracetest::sphere(0.8f, 128, 256);
    edited.instances[7].transform[7] += 0.5f;
    Accumulation fresh;
    fresh.width = kWidth;
    fresh.height = kHeight;
    auto t0 = Clock::now();
    tracer.renderPass(edited, settings, fresh);
    const double editToPass = seconds(t0, Clock::now());
    const auto editStats = tracer.lastPassStatistics();

    std::printf("rays per pixel and pass:          %8.2f  (%.0f%% shadow rays)\n",
                double(allRays) / (kWidth * kHeight), 100.0 * double(shadowRays) / double(allRays));
    std::printf("tracer, all its work:             %8.2f Mrays/s  (%.1f ms/pass)\n", tracerRate * 1e-6,
                1e3 * tracerSeconds / 6);
    std::printf("Embree alone, the same rays:      %8.2f Mrays/s  (%.1f ms/pass)\n", replayRate * 1e-6,
                1e3 * replaySeconds / 6);
    std::printf("ratio tracer / Embree alone:      %8.2f   (target >= 0.6)\n", tracerRate / replayRate);
    std::printf("new scene to first pass:          %8.1f ms  (build %.1f ms, pass %.1f ms)\n",
                1e3 * firstPass, 1e3 * tracerBuild, 1e3 * tracerPass);
    std::printf("Embree alone, building it:        %8.1f ms  (meshes side by side: %.1f ms)\n",
                1e3 * embreeBuild, 1e3 * embreeSideBySide);
    std::printf("ratio first pass / Embree build:  %8.2f   (target <= 2; %.2f against side by side)\n",
                firstPass / embreeBuild, firstPass / embreeSideBySide);
    std::printf("edit to first pass:               %8.1f ms  (update %.1f ms, pass %.1f ms)\n",
                1e3 * editToPass, 1e3 * editStats.sceneUpdateSeconds, 1e3 * editStats.renderSeconds);
    std::printf("memory per triangle: meshes %.1f B, Embree (BVH + vertex copy) %.1f B\n",
                double(meshBytes) / double(tris), double(embreeBytes) / double(tris));

    rtcReleaseDevice(device);
    return 0;
}
