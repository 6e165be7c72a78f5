// Throughput of the stand-in's path tracer against Embree's own raw
// incoherent-ray throughput on the same ~1M-triangle scene, plus the time
// from an edit to the first finished 1280x720 pass, BVH build rates and
// memory per triangle. Plain program: prints its figures.
#include <embree3/rtcore.h>
#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "tests/platform/sdk/TraceFixtures.h"
#include "trace/PathTracer.h"

using namespace vlrsdk::trace;
using tracetest::sphere;
using Clock = std::chrono::steady_clock;

namespace {

double seconds(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

MeshPtr ground(float size)
{
    auto m = std::make_shared<Mesh>();
    const float h = size / 2;
    m->positions = {-h, 0, -h, -h, 0, h, h, 0, h, h, 0, -h};
    m->normals = {0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0};
    m->uvs = {0, 0, 0, 1, 1, 1, 1, 0};
    m->indices = {0, 1, 2, 0, 2, 3};
    return m;
}

Matrix translation(float x, float y, float z)
{
    return {1, 0, 0, x, 0, 1, 0, y, 0, 0, 1, z, 0, 0, 0, 1};
}

MaterialPtr material(std::initializer_list<std::pair<uint32_t, float>> params)
{
    auto m = std::make_shared<Material>();
    for (auto [id, v] : params) m->parameters[id].value = {v, v, v, 1.f};
    return m;
}

// 20 spheres of 50k triangles each on a 5x4 grid over a ground plane; half
// diffuse, half glossy; a point light and a sky.
SceneSnapshot makeScene(uint64_t sceneId)
{
    SceneSnapshot scene;
    scene.sceneId = sceneId;
    const auto diffuse = material({{0x100, 0.7f}});
    const auto glossy = material({{0x100, 0.3f}, {0x105, 1.f}, {0x106, 0.3f}, {0x10A, 1.5f}});
    uint64_t id = 1;
    for (int z = 0; z < 4; ++z)
        for (int x = 0; x < 5; ++x) {
            Instance i;
            i.id = id++;
            i.geometryVersion = 1;
            i.mesh = sphere(0.9f, 125, 200);
            i.material = (x + z) % 2 ? glossy : diffuse;
            i.transform = translation(float(x) * 2.f - 4.f, 0.9f, float(z) * 2.f - 3.f);
            scene.instances.push_back(i);
        }
    Instance floor;
    floor.id = id++;
    floor.geometryVersion = 1;
    floor.mesh = ground(60.f);
    floor.material = diffuse;
    floor.transform = translation(0, 0, 0);
    scene.instances.push_back(floor);

    Light point;
    point.type = LightType::Point;
    point.transform = translation(2.f, 6.f, 4.f);
    point.power = {40.f, 38.f, 35.f};
    Light sky;
    sky.type = LightType::Sky;
    sky.transform = translation(0, 0, 0);
    sky.direction = {0.4f, 0.7f, 0.3f};
    scene.lights = {point, sky};

    scene.hasCamera = true;
    scene.camera.cameraToWorld = {1, 0, 0, 0, 0, 0.94f, 0.342f, 4.f, 0, -0.342f, 0.94f, 11.f, 0, 0, 0, 1};
    scene.camera.focalLength = 0.03f;
    return scene;
}

size_t triangles(const SceneSnapshot& scene)
{
    size_t n = 0;
    for (const auto& i : scene.instances) n += i.mesh->indices.size() / 3;
    return n;
}

// Embree's own two-level scene of the same meshes and transforms.
RTCScene buildRaw(RTCDevice device, const SceneSnapshot& scene, std::vector<RTCScene>& blas)
{
    RTCScene top = rtcNewScene(device);
    for (const auto& inst : scene.instances) {
        const Mesh& mesh = *inst.mesh;
        RTCScene s = rtcNewScene(device);
        rtcSetSceneFlags(s, RTC_SCENE_FLAG_ROBUST);
        RTCGeometry g = rtcNewGeometry(device, RTC_GEOMETRY_TYPE_TRIANGLE);
        void* v = rtcSetNewGeometryBuffer(g, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3, 12,
                                          mesh.positions.size() / 3);
        std::memcpy(v, mesh.positions.data(), mesh.positions.size() * 4);
        rtcSetSharedGeometryBuffer(g, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3, mesh.indices.data(), 0, 12,
                                   mesh.indices.size() / 3);
        rtcCommitGeometry(g);
        rtcAttachGeometry(s, g);
        rtcReleaseGeometry(g);
        rtcCommitScene(s);
        blas.push_back(s);
        RTCGeometry instance = rtcNewGeometry(device, RTC_GEOMETRY_TYPE_INSTANCE);
        rtcSetGeometryInstancedScene(instance, s);
        rtcSetGeometryTransform(instance, 0, RTC_FORMAT_FLOAT3X4_ROW_MAJOR, inst.transform.data());
        rtcCommitGeometry(instance);
        rtcAttachGeometry(top, instance);
        rtcReleaseGeometry(instance);
    }
    rtcCommitScene(top);
    return top;
}

double rawIncoherentRaysPerSecond(RTCScene scene, const SceneSnapshot& snapshot)
{
    (void)snapshot;
    // Origins inside the spheres' region just above the floor, directions
    // uniform over the sphere: every ray starts somewhere different and goes
    // somewhere different, as bounce rays do.
    const size_t count = size_t(1) << 24;
    std::atomic<uint64_t> hits{0};
    const auto start = Clock::now();
    tbb::parallel_for(tbb::blocked_range<size_t>(0, count, 4096), [&](const tbb::blocked_range<size_t>& r) {
        std::mt19937 rng(uint32_t(r.begin() * 2654435761u));
        std::uniform_real_distribution<float> u(0.f, 1.f);
        RTCIntersectContext context;
        rtcInitIntersectContext(&context);
        uint64_t local = 0;
        for (size_t i = r.begin(); i != r.end(); ++i) {
            RTCRayHit rh;
            rh.ray.org_x = -5.f + 10.f * u(rng);
            rh.ray.org_y = 0.01f + 2.f * u(rng);
            rh.ray.org_z = -4.f + 8.f * u(rng);
            const float z = 1.f - 2.f * u(rng), phi = 2.f * float(M_PI) * u(rng);
            const float s = std::sqrt(std::max(0.f, 1.f - z * z));
            rh.ray.dir_x = s * std::cos(phi);
            rh.ray.dir_y = z;
            rh.ray.dir_z = s * std::sin(phi);
            rh.ray.tnear = 0.f;
            rh.ray.tfar = INFINITY;
            rh.ray.time = 0.f;
            rh.ray.mask = ~0u;
            rh.ray.flags = 0;
            rh.hit.geomID = RTC_INVALID_GEOMETRY_ID;
            rh.hit.instID[0] = RTC_INVALID_GEOMETRY_ID;
            rtcIntersect1(scene, &context, &rh);
            local += rh.hit.geomID != RTC_INVALID_GEOMETRY_ID;
        }
        hits += local;
    });
    const double t = seconds(start, Clock::now());
    std::printf("  raw rays hitting something: %.0f%%\n", 100.0 * double(hits) / double(count));
    return double(count) / t;
}

}  // namespace

int main()
{
    const int width = 1280, height = 720;
    const SceneSnapshot scene = makeScene(1);
    const size_t tris = triangles(scene);
    size_t meshBytes = 0;
    for (const auto& i : scene.instances)
        meshBytes += (i.mesh->positions.size() + i.mesh->normals.size() + i.mesh->uvs.size()) * 4 +
                     i.mesh->indices.size() * 4;
    std::printf("scene: %zu triangles, %zu instances, %d threads\n", tris, scene.instances.size(),
                tbb::this_task_arena::max_concurrency());

    // Embree's own build and raw throughput.
    RTCDevice device = rtcNewDevice(nullptr);
    std::vector<RTCScene> blas;
    auto t0 = Clock::now();
    RTCScene raw = buildRaw(device, scene, blas);
    const double rawBuild = seconds(t0, Clock::now());
    rawIncoherentRaysPerSecond(raw, scene);  // warm-up
    const double rawRate = rawIncoherentRaysPerSecond(raw, scene);

    // The path tracer: first pass after the scene appears (BVH build + pass).
    PathTracer tracer;
    RenderSettings settings;
    Accumulation acc;
    acc.width = width;
    acc.height = height;
    t0 = Clock::now();
    tracer.renderPass(scene, settings, acc);
    const double firstPass = seconds(t0, Clock::now());
    const auto firstStats = tracer.lastPassStatistics();

    // Steady passes.
    uint64_t rays = 0;
    double renderTime = 0.0;
    const int passes = 8;
    for (int i = 0; i < passes; ++i) {
        tracer.renderPass(scene, settings, acc);
        rays += tracer.lastPassStatistics().rays;
        renderTime += tracer.lastPassStatistics().renderSeconds;
    }
    const double tracerRate = double(rays) / renderTime;

    // An edit: one sphere replaced (new geometry version), one moved.
    SceneSnapshot edited = scene;
    edited.instances[3].geometryVersion = 2;
    edited.instances[3].mesh = sphere(0.8f, 125, 200);
    edited.instances[7].transform[7] += 0.5f;
    Accumulation fresh;
    fresh.width = width;
    fresh.height = height;
    t0 = Clock::now();
    tracer.renderPass(edited, settings, fresh);
    const double editToPass = seconds(t0, Clock::now());
    const auto editStats = tracer.lastPassStatistics();

    // The same edit again, rendered as an interactive preview pass.
    RenderSettings preview = settings;
    preview.preview = true;
    edited.instances[7].transform[7] -= 0.5f;
    Accumulation previewAcc;
    previewAcc.width = width;
    previewAcc.height = height;
    t0 = Clock::now();
    tracer.renderPass(edited, preview, previewAcc);
    const double editToPreview = seconds(t0, Clock::now());

    std::printf("Embree raw incoherent rays:     %8.2f Mrays/s\n", rawRate * 1e-6);
    std::printf("path tracer rays (all kinds):   %8.2f Mrays/s  (%.2f rays/pixel/pass, %.1f ms/pass)\n",
                tracerRate * 1e-6, double(rays) / passes / (width * height), 1e3 * renderTime / passes);
    std::printf("ratio tracer / raw:             %8.2f\n", tracerRate / rawRate);
    std::printf("new scene to first pass:        %8.1f ms  (scene build %.1f ms, pass %.1f ms)\n",
                1e3 * firstPass, 1e3 * firstStats.sceneUpdateSeconds, 1e3 * firstStats.renderSeconds);
    std::printf("edit to first pass:             %8.1f ms  (update %.1f ms, pass %.1f ms)\n",
                1e3 * editToPass, 1e3 * editStats.sceneUpdateSeconds, 1e3 * editStats.renderSeconds);
    std::printf("edit to first preview pass:     %8.1f ms\n", 1e3 * editToPreview);
    std::printf("BVH build, tracer:              %8.2f Mtris/s\n",
                double(tris) / firstStats.sceneUpdateSeconds * 1e-6);
    std::printf("BVH build, Embree alone:        %8.2f Mtris/s\n", double(tris) / rawBuild * 1e-6);
    std::printf("memory per triangle: meshes %.1f B, Embree (BVH + vertex copy) %.1f B\n",
                double(meshBytes) / double(tris), double(firstStats.embreeBytes) / double(tris));

    for (RTCScene s : blas) rtcReleaseScene(s);
    rtcReleaseScene(raw);
    rtcReleaseDevice(device);

    // A look at the result, for the eye (not a test).
    if (const char* path = std::getenv("TRACER_BENCH_IMAGE")) {
        std::vector<float> rgba(size_t(4) * width * height);
        PathTracer::resolve(acc, rgba.data());
        std::FILE* f = std::fopen(path, "wb");
        if (f) {
            std::fprintf(f, "P6\n%d %d\n255\n", width, height);
            for (size_t i = 0; i < size_t(width) * height; ++i)
                for (int c = 0; c < 3; ++c) std::fputc(int(rgba[4 * i + size_t(c)] * 255.f + 0.5f), f);
            std::fclose(f);
        }
    }
    return 0;
}
