// Scenes the tracer benchmarks share, built straight as tracer snapshots.
#pragma once

#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "tests/platform/sdk/TraceFixtures.h"
#include "trace/CameraRays.h"
#include "trace/PathTracer.h"
#include "trace/Sampling.h"

namespace bench {

using namespace vlrsdk::trace;
using Clock = std::chrono::steady_clock;

inline double seconds(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

inline Matrix translation(float x, float y, float z)
{
    return {1, 0, 0, x, 0, 1, 0, y, 0, 0, 1, z, 0, 0, 0, 1};
}

inline size_t triangles(const SceneSnapshot& scene)
{
    size_t n = 0;
    for (const auto& i : scene.instances) n += i.mesh->indices.size() / 3;
    return n;
}

// A product shot: 16 spheres of 65,536 triangles each (1,048,578 triangles
// with the floor), brushed metal and orange paint in a checker, on a grey
// floor with a clear coat, lit by a sun (a directional light) and a point
// light; seen from the front, above. The glossy floor makes the sun's light
// paths start on a disc as wide as the floor, set back behind it: farther
// out than the floor, the camera and the point light.
inline SceneSnapshot productScene(uint64_t sceneId = 1)
{
    using tracetest::material;
    using tracetest::rgb;
    using tracetest::s;
    SceneSnapshot scene;
    scene.sceneId = sceneId;
    // Metalness mode (0x109 = 2), metalness 1: the diffuse colour tints
    // the reflection.
    const auto metal = material({{0x100, rgb(0.9f, 0.88f, 0.85f)},
                                 {0x101, s(0)},
                                 {0x105, s(1)},
                                 {0x106, s(0.3f)},
                                 {0x109, s(2)},
                                 {0x10A, s(1)}});
    const auto paint =
        material({{0x100, rgb(0.9f, 0.32f, 0.05f)}, {0x105, s(1)}, {0x106, s(0.4f)}, {0x10A, s(1.5f)}});
    const auto floor = material({{0x100, s(0.5f)}, {0x117, s(1)}, {0x118, s(0.1f)}});
    uint64_t id = 1;
    for (int z = 0; z < 4; ++z)
        for (int x = 0; x < 4; ++x) {
            Instance i;
            i.id = id++;
            i.geometryVersion = 1;
            i.mesh = tracetest::sphere(0.9f, 128, 256);  // each its own mesh, as a CAD part would be
            i.material = (x + z) % 2 ? metal : paint;
            i.transform = translation(float(x) * 2.2f - 3.3f, 0.9f, float(z) * 2.2f - 3.3f);
            scene.instances.push_back(i);
        }
    Instance ground;
    ground.id = id++;
    ground.geometryVersion = 1;
    auto quad = std::make_shared<Mesh>();
    quad->positions = {-30, 0, -30, -30, 0, 30, 30, 0, 30, 30, 0, -30};
    quad->normals = {0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0};
    quad->indices = {0, 1, 2, 0, 2, 3};
    ground.mesh = quad;
    ground.material = floor;
    ground.transform = translation(0, 0, 0);
    scene.instances.push_back(ground);

    Light sun;
    sun.type = LightType::Directional;
    // Light arrives along the frame's -Z: Z points up and towards the
    // viewer's left.
    const Vec3 n = normalize(Vec3(-0.45f, 0.8f, 0.4f));
    const Vec3 t = normalize(cross(Vec3(0, 1, 0), n)), b = cross(n, t);
    sun.transform = {t.x, b.x, n.x, 0, t.y, b.y, n.y, 0, t.z, b.z, n.z, 0, 0, 0, 0, 1};
    sun.power = {2.6f, 2.5f, 2.3f};
    Light point;
    point.type = LightType::Point;
    point.transform = translation(3.f, 4.f, 5.f);
    point.power = {12.f, 11.f, 10.f};
    scene.lights = {sun, point};

    scene.hasCamera = true;
    // Pitched down 20 degrees, 13 m back and 5 m up.
    const float c = std::cos(0.35f), sn = std::sin(0.35f);
    scene.camera.cameraToWorld = {1, 0, 0, 0, 0, c, sn, 5.f, 0, -sn, c, 13.f, 0, 0, 0, 1};
    scene.camera.focalLength = 0.035f;
    return scene;
}

// A closed room with a closed form: a sphere of radius R, grey diffuse
// (albedo rho), lit by a point light of intensity I off its centre, seen
// from inside. The walls of a sphere light each other evenly, so every
// bounce after the first adds the uniform rho^k I / R^2 of irradiance; only
// the direct light varies over the wall.
struct ClosedRoom {
    float radius = 2.f;
    float albedo = 0.6f;
    float intensity = 6.f;
    Vec3 light{0.6f, 0.5f, -0.3f};
    Vec3 eye{-0.5f, -0.3f, 0.8f};
    unsigned bounces = 8;

    SceneSnapshot scene(uint64_t sceneId = 2) const
    {
        SceneSnapshot s;
        s.sceneId = sceneId;
        Instance wall;
        wall.id = 1;
        wall.geometryVersion = 1;
        wall.mesh = tracetest::sphere(radius, 256, 512);
        wall.material = tracetest::material({{0x100, tracetest::s(albedo)}});
        wall.transform = translation(0, 0, 0);
        s.instances = {wall};
        Light point;
        point.type = LightType::Point;
        point.transform = translation(light.x, light.y, light.z);
        point.power = {intensity, intensity, intensity};
        s.lights = {point};
        s.hasCamera = true;
        s.camera.cameraToWorld = translation(eye.x, eye.y, eye.z);
        s.camera.focalLength = 0.024f;
        return s;
    }

    // Radiance seen along a ray from the eye.
    float radiance(const Vec3& direction) const
    {
        // Where the ray meets the sphere (the eye is inside).
        const float b = dot(eye, direction), c = dot(eye, eye) - radius * radius;
        const float t = -b + std::sqrt(b * b - c);
        const Vec3 x = eye + direction * t;
        const Vec3 normal = -x / radius;
        const Vec3 toLight = light - x;
        const float d2 = dot(toLight, toLight);
        const float direct = intensity * std::max(0.f, dot(normal, toLight)) / (d2 * std::sqrt(d2));
        float indirect = 0.f, share = albedo;
        for (unsigned k = 1; k < bounces; ++k, share *= albedo)
            indirect += share * intensity / (radius * radius);
        return albedo / kPi * (direct + indirect);
    }

    // The closed form averaged over each pixel (4x4 points), RGBA.
    std::vector<float> image(int width, int height) const
    {
        const SceneSnapshot s = scene();
        const CameraRays camera(s.camera, true, width, height);
        std::vector<float> out(size_t(4) * width * height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                float sum = 0.f;
                for (int sy = 0; sy < 4; ++sy)
                    for (int sx = 0; sx < 4; ++sx)
                        sum += radiance(camera
                                            .generate(float(x) + (float(sx) + 0.5f) / 4.f,
                                                      float(y) + (float(sy) + 0.5f) / 4.f)
                                            .direction);
                float* p = &out[4 * (size_t(y) * width + x)];
                p[0] = p[1] = p[2] = sum / 16.f;
                p[3] = 1.f;
            }
        return out;
    }
};

}  // namespace bench
