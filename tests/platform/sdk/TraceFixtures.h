// Hand-made scenes for the path tracer tests.
#pragma once

#include <cmath>
#include <memory>
#include <vector>

#include "platform/sdk/src/trace/PathTracer.h"
#include "platform/sdk/src/trace/Vec3.h"

namespace tracetest {

using namespace vlrsdk::trace;

// Matrices are listed row by row, so the translation below sits in the last entry of each of the
// first three rows.
inline Matrix identity()
{
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}
inline Matrix translation(float x, float y, float z)
{
    return {1, 0, 0, x, 0, 1, 0, y, 0, 0, 1, z, 0, 0, 0, 1};
}

// Square of side `size` in the z = 0 plane facing +Z, uvs (0,0) at (-,-).
inline MeshPtr quad(float size)
{
    // With size 2 the corners lie at ±1, listed counter-clockwise seen from +Z, so both triangles,
    // 0-1-2 and 0-2-3, face +Z.
    auto m = std::make_shared<Mesh>();
    const float h = size / 2;
    m->positions = {-h, -h, 0, h, -h, 0, h, h, 0, -h, h, 0};
    m->normals = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
    m->uvs = {0, 0, 1, 0, 1, 1, 0, 1};
    m->indices = {0, 1, 2, 0, 2, 3};
    return m;
}

// Builds a (rings+1) by (segments+1) vertex grid, with the seam and both poles repeated so that u
// can run from 0 to 1; the defaults give 4753 vertices and 9216 triangles.
inline MeshPtr sphere(float radius, int rings = 48, int segments = 96)
{
    auto m = std::make_shared<Mesh>();
    for (int r = 0; r <= rings; ++r) {
        // Theta runs from the +Y pole (0) to the -Y pole (pi), so Y is the polar axis here.
        const float theta = float(M_PI) * float(r) / float(rings);
        for (int s = 0; s <= segments; ++s) {
            const float phi = 2.f * float(M_PI) * float(s) / float(segments);
            const float x = std::sin(theta) * std::cos(phi), y = std::cos(theta),
                        z = std::sin(theta) * std::sin(phi);
            m->positions.insert(m->positions.end(), {radius * x, radius * y, radius * z});
            // The unit direction serves as the normal, so normals stay exact at any radius.
            m->normals.insert(m->normals.end(), {x, y, z});
            m->uvs.insert(m->uvs.end(), {float(s) / float(segments), 1.f - float(r) / float(rings)});
        }
    }
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // Vertex a is (r, s), and b is the same s one ring lower; the stride is segments + 1
            // because each ring repeats its first vertex. With 96 segments, r = 1 and s = 0 give a
            // = 97 and b = 194.
            const uint32_t a = uint32_t(r * (segments + 1) + s), b = a + uint32_t(segments + 1);
            m->indices.insert(m->indices.end(), {a, a + 1, b, a + 1, b + 1, b});
        }
    return m;
}

// Axis-aligned box, outward winding, flat normals.
inline MeshPtr box(float sx, float sy, float sz)
{
    // Each face adds its own four vertices so that its normal stays flat, giving 24 vertices and
    // 36 indices; no uvs are written.
    auto m = std::make_shared<Mesh>();
    const float hx = sx / 2, hy = sy / 2, hz = sz / 2;
    auto face = [&](float nx, float ny, float nz, float ux, float uy, float uz, float vx, float vy,
                    float vz) {
        // This is the index of the first vertex the face adds, since positions hold three floats
        // per vertex.
        const uint32_t base = uint32_t(m->positions.size() / 3);
        // This is the face centre: for box(4, 4, 4) the +Z face is centred at (0, 0, 2).
        const float cx = nx * hx, cy = ny * hy, cz = nz * hz;
        const float du[3] = {ux * hx, uy * hy, uz * hz}, dv[3] = {vx * hx, vy * hy, vz * hz};
        // The corners go counter-clockwise in (u, v), so the triangles wind around u × v.
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (auto& c : corners) {
            m->positions.insert(m->positions.end(),
                                {cx + c[0] * du[0] + c[1] * dv[0], cy + c[0] * du[1] + c[1] * dv[1],
                                 cz + c[0] * du[2] + c[1] * dv[2]});
            m->normals.insert(m->normals.end(), {nx, ny, nz});
        }
        m->indices.insert(m->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    };
    // In every call below, u × v equals the normal, which keeps each face wound outward.
    face(0, 0, 1, 1, 0, 0, 0, 1, 0);
    face(0, 0, -1, 0, 1, 0, 1, 0, 0);
    face(1, 0, 0, 0, 1, 0, 0, 0, 1);
    face(-1, 0, 0, 0, 0, 1, 0, 1, 0);
    face(0, 1, 0, 0, 0, 1, 1, 0, 0);
    face(0, -1, 0, 1, 0, 0, 0, 0, 1);
    return m;
}

// Linear float texels.
inline ImagePtr constantImage(float r, float g, float b, int w = 1, int h = 1)
{
    auto image = std::make_shared<Image>();
    image->width = w;
    image->height = h;
    // Each texel is RGBA with alpha 1, and w * h texels are written.
    for (int i = 0; i < w * h; ++i) image->texels.insert(image->texels.end(), {r, g, b, 1.f});
    return image;
}

// 8-bit texels, as images read from PNG files are stored.
inline ImagePtr constantByteImage(uint8_t r, uint8_t g, uint8_t b, int w = 1, int h = 1)
{
    auto image = std::make_shared<Image>();
    image->width = w;
    image->height = h;
    for (int i = 0; i < w * h; ++i) image->bytes.insert(image->bytes.end(), {r, g, b, 255});
    return image;
}

inline Light whiteEnvironment(float radiance = 1.f)
{
    Light light;
    light.type = LightType::Environment;
    light.transform = identity();
    // A 1x1 image gives the same radiance from every direction.
    light.image = constantImage(radiance, radiance, radiance);
    return light;
}

using Params = std::vector<std::pair<uint32_t, std::array<float, 4>>>;
inline MaterialPtr material(const Params& params)
{
    auto m = std::make_shared<Material>();
    // operator[] creates each entry; a repeated id keeps only the last value.
    for (const auto& [id, v] : params) m->parameters[id].value = v;
    return m;
}
inline std::array<float, 4> s(float v)
{
    return {v, v, v, 1.f};
}
inline std::array<float, 4> rgb(float r, float g, float b)
{
    return {r, g, b, 1.f};
}

inline Instance instance(uint64_t id, MeshPtr mesh, MaterialPtr mat, Matrix transform = identity())
{
    Instance i;
    i.id = id;
    // Every instance starts at geometry version 1.
    i.geometryVersion = 1;
    i.mesh = std::move(mesh);
    i.material = std::move(mat);
    i.transform = transform;
    return i;
}

// Orthographic camera at height `z` looking down -Z over a square of `width`.
inline Camera orthoDown(float z, float width)
{
    Camera c;
    c.perspective = false;
    c.cameraToWorld = translation(0, 0, z);
    c.orthoWidth = c.orthoHeight = width;
    c.nearPlane = 0.f;
    return c;
}

inline SceneSnapshot snapshot(std::vector<Instance> instances, std::vector<Light> lights, Camera camera)
{
    SceneSnapshot s;
    // Every snapshot built here uses scene id 1 and marks its camera as present.
    s.sceneId = 1;
    s.instances = std::move(instances);
    s.lights = std::move(lights);
    s.camera = camera;
    s.hasCamera = true;
    return s;
}

// Seen from its centre: a closed 4 m grey box lit by a point light of
// intensity 2 inside it at (x, y, z).
inline SceneSnapshot roomLitInside(float albedo, float x, float y, float z)
{
    Light point;
    point.type = LightType::Point;
    // The box spans ±2 on each axis, so the light is inside only while x, y and z all lie within
    // that range.
    point.transform = translation(x, y, z);
    point.power = {2.f, 2.f, 2.f};
    Camera inside;
    inside.cameraToWorld = identity();
    return snapshot({instance(1, box(4, 4, 4), material({{0x100, s(albedo)}}))}, {point}, inside);
}

// Linear average image after `passes` passes, RGBA.
inline std::vector<float> render(PathTracer& tracer, const SceneSnapshot& scene, int passes, int size = 32,
                                 RenderSettings settings = {})
{
    // Passes add into acc, and average divides its sums by the weight they gathered.
    Accumulation acc;
    acc.width = acc.height = size;
    for (int i = 0; i < passes; ++i) tracer.renderPass(scene, settings, acc);
    // The output holds four floats per pixel, which is 4096 for the default size of 32.
    std::vector<float> out(4 * size_t(size) * size_t(size));
    PathTracer::average(acc, out.data());
    return out;
}

inline float channel(const std::vector<float>& image, int size, int x, int y, int c)
{
    // Pixels are stored row by row as RGBA. With size 32, x = 1, y = 2 and c = 1 read index 4 · 65
    // + 1 = 261.
    return image[4 * (size_t(y) * size_t(size) + size_t(x)) + size_t(c)];
}

}  // namespace tracetest
