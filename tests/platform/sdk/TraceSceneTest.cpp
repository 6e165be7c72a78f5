// Scene changes between passes, cameras, empty scenes and bad input.
#include <gtest/gtest.h>

#include "TraceFixtures.h"

namespace {

using namespace tracetest;

MaterialPtr glow(float radiance = 1.f)
{
    return material({{0x100, s(0)}, {0x122, s(radiance)}, {0x132, s(1)}});
}

// Radiance of the green channel at a pixel after one pass (emitters only,
// so one pass is exact).
struct OnePass {
    PathTracer tracer;
    int size = 8;
    std::vector<float> image;
    void run(const SceneSnapshot& scene) { image = render(tracer, scene, 1, size); }
    float at(int x, int y) const { return channel(image, size, x, y, 1); }
};

TEST(TraceScene, FollowsTransformVisibilityMeshAndRemovalChanges)
{
    OnePass r;
    // A 1x1 emitter in the left half of a 2-wide ortho view.
    auto scene = snapshot({instance(7, quad(1.f), glow(), translation(-0.5f, 0, 0))}, {}, orthoDown(5, 2));
    r.run(scene);
    EXPECT_EQ(r.at(1, 4), 1.f);
    EXPECT_EQ(r.at(6, 4), 0.f);

    scene.instances[0].transform = translation(0.5f, 0, 0);
    r.run(scene);
    EXPECT_EQ(r.at(1, 4), 0.f);
    EXPECT_EQ(r.at(6, 4), 1.f);

    scene.instances[0].visible = false;
    r.run(scene);
    EXPECT_EQ(r.at(6, 4), 0.f);
    scene.instances[0].visible = true;
    r.run(scene);
    EXPECT_EQ(r.at(6, 4), 1.f);

    // Same id, new geometry: a larger quad now covers both halves.
    scene.instances[0].mesh = quad(4.f);
    scene.instances[0].geometryVersion = 2;
    r.run(scene);
    EXPECT_EQ(r.at(1, 4), 1.f);

    // New material object: the change shows without any geometry change.
    scene.instances[0].material = glow(0.25f);
    r.run(scene);
    EXPECT_EQ(r.at(1, 4), 0.25f);

    scene.instances.clear();
    r.run(scene);
    EXPECT_EQ(r.at(1, 4), 0.f);
}

TEST(TraceScene, NoSceneOrEmptySceneGivesTheBackground)
{
    OnePass r;
    SceneSnapshot none;  // scene id 0
    none.lights = {whiteEnvironment(0.5f)};
    r.run(none);
    EXPECT_EQ(r.at(3, 3), 0.f);
    EXPECT_EQ(r.image[3], 1.f);  // alpha

    auto empty = snapshot({}, {whiteEnvironment(0.5f)}, orthoDown(5, 2));
    r.run(empty);
    EXPECT_NEAR(r.at(3, 3), 0.5f, 1e-6f);

    auto dark = snapshot({instance(1, quad(10.f), nullptr)}, {}, orthoDown(5, 2));
    r.run(dark);
    EXPECT_EQ(r.at(3, 3), 0.f);  // no lights: black
}

TEST(TraceScene, EnvironmentIsMappedAroundPlusY)
{
    // Left half of the image (u < 0.5, towards -X) red, right half green.
    auto image = std::make_shared<Image>();
    image->width = 16;
    image->height = 8;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) {
            const std::array<float, 4> t =
                x < 8 ? std::array<float, 4>{1, 0, 0, 1} : std::array<float, 4>{0, 1, 0, 1};
            image->texels.insert(image->texels.end(), t.begin(), t.end());
        }
    Light env;
    env.type = LightType::Environment;
    env.transform = identity();
    env.image = image;
    Camera towardsPlusX;
    towardsPlusX.cameraToWorld = {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1};  // -Z of camera -> +X
    OnePass r;
    r.run(snapshot({}, {env}, towardsPlusX));
    EXPECT_NEAR(channel(r.image, 8, 4, 4, 1), 1.f, 1e-3f);
    towardsPlusX.cameraToWorld = {0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 0, 1};  // -> -X
    r.run(snapshot({}, {env}, towardsPlusX));
    EXPECT_NEAR(channel(r.image, 8, 4, 4, 0), 1.f, 1e-3f);
}

TEST(TraceCamera, PerspectiveFitsSensorWidthAndShiftsByFractions)
{
    const float f = 0.035f, sw = 0.036f;
    struct Case {
        const char* name;
        float shiftX;
        float scale;   // uniform scale in the camera transform (ignored)
        Vec3 point;    // emitter position, camera at origin looking down -Z
        float px, py;  // image position (pixels, from the top-left corner) at 32x32
    };
    const Case cases[] = {
        {"right of centre", 0.f, 1.f, {0.25f * sw / f, 0, -1}, 24, 16},
        {"above, within the width-fitted height", 0.f, 1.f, {0, 0.4f * sw / f, -1}, 16, 3.2f},
        {"lens shift moves the view right", 0.25f, 1.f, {0, 0, -1}, 8, 16},
        {"scaled transform", 0.f, 3.f, {0.25f * sw / f, 0, -1}, 24, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Camera camera;
        camera.cameraToWorld = {c.scale, 0, 0, 0, 0, c.scale, 0, 0, 0, 0, c.scale, 0, 0, 0, 0, 1};
        camera.focalLength = f;
        camera.sensorWidth = sw;
        camera.sensorHeight = 0.024f;
        camera.lensShiftX = c.shiftX;
        PathTracer tracer;
        const auto image =
            render(tracer,
                   snapshot({instance(1, quad(0.05f), glow(), translation(c.point.x, c.point.y, c.point.z))},
                            {}, camera),
                   4);
        // Centroid of what the small emitter lights.
        double sum = 0, cx = 0, cy = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const double v = channel(image, 32, x, y, 1);
                sum += v, cx += v * (x + 0.5), cy += v * (y + 0.5);
            }
        ASSERT_GT(sum, 0.0);
        EXPECT_NEAR(cx / sum, c.px, 0.3);
        EXPECT_NEAR(cy / sum, c.py, 0.3);
    }
}

TEST(TraceCamera, NearAndFarPlanesClipCameraRays)
{
    const std::tuple<const char*, float, float, float> cases[] = {
        {"between", 1.f, 3.f, 1.f}, {"beyond far", 0.f, 1.5f, 0.f}, {"before near", 2.5f, 10.f, 0.f}};
    for (const auto& [name, nearPlane, farPlane, expected] : cases) {
        SCOPED_TRACE(name);
        Camera camera;
        camera.cameraToWorld = translation(0, 0, 2);
        camera.nearPlane = nearPlane;
        camera.farPlane = farPlane;
        OnePass r;
        r.run(snapshot({instance(1, quad(10.f), glow())}, {}, camera));
        EXPECT_EQ(r.at(4, 4), expected);
    }
}

TEST(TraceScene, RefractionAbsorbsByBeerLambert)
{
    // An index-matched slab 0.5 thick, absorption colour 0.5 at distance 0.25:
    // light through it keeps 0.5^(0.5/0.25) = 0.25.
    PathTracer tracer;
    const auto slab = instance(2, box(4, 4, 0.5f),
                               material({{0x10E, s(1)}, {0x110, s(1)}, {0x113, s(0.5f)}, {0x114, s(0.25f)}}),
                               translation(0, 0, 1));
    RenderSettings settings;
    settings.maxRecursion = 4;
    settings.quickFirstPass = false;  // its roulette would make the one pass a noisy estimate
    const auto image = render(tracer, snapshot({instance(1, quad(10.f), glow()), slab}, {}, orthoDown(5, 1)),
                              1, 4, settings);
    EXPECT_NEAR(channel(image, 4, 1, 1, 0), 0.25f, 1e-4f);
}

TEST(TraceScene, NormalMapTiltsShadingAlongTheUvTangent)
{
    // Texel (0.933, 0.5, 0.75): the normal leans 60 degrees towards +u (+X).
    auto map = constantImage(0.5f + 0.5f * std::sin(float(M_PI) / 3), 0.5f,
                             0.5f + 0.5f * std::cos(float(M_PI) / 3), 2, 2);
    auto mat = std::make_shared<Material>();
    mat->parameters[0x100].value = s(0.5f);
    mat->parameters[0x103].texture = map;
    Light sun;
    sun.type = LightType::Directional;
    const float a = float(M_PI) / 3;  // arriving from +X, 60 degrees off the zenith
    sun.transform = {std::cos(a), 0, std::sin(a), 0, 0, 1, 0, 0, -std::sin(a), 0, std::cos(a), 0, 0, 0, 0, 1};
    sun.power = {2, 2, 2};
    PathTracer tracer;
    RenderSettings settings;
    settings.maxRecursion = 1;
    const auto image =
        render(tracer, snapshot({instance(1, quad(100.f), mat)}, {sun}, orthoDown(5, 1)), 1, 4, settings);
    EXPECT_NEAR(channel(image, 4, 1, 1, 0), 0.5f / float(M_PI) * 2.f, 1e-3f);  // faces the light
}

TEST(TraceScene, BadGeometryAndTransformsRenderWithoutHarm)
{
    auto outOfRange = std::make_shared<Mesh>(*quad(1.f));
    outOfRange->indices.insert(outOfRange->indices.end(), {0, 1, 99});
    auto notFinite = std::make_shared<Mesh>(*quad(1.f));
    notFinite->positions[0] = std::nanf("");
    auto partialAttributes = std::make_shared<Mesh>(*quad(1.f));
    partialAttributes->normals.resize(3);
    partialAttributes->uvs.resize(5);
    partialAttributes->indices.push_back(0);  // not a whole triangle
    auto badNormals = std::make_shared<Mesh>(*quad(1.f));
    badNormals->normals[0] = std::nanf("");
    badNormals->normals[3] = badNormals->normals[4] = badNormals->normals[5] = 0.f;
    auto empty = std::make_shared<Mesh>();
    Matrix zero{};
    Matrix nan = identity();
    nan[3] = std::nanf("");
    auto scene = snapshot(
        {instance(1, outOfRange, glow()), instance(2, notFinite, glow()),
         instance(3, partialAttributes, glow()), instance(4, empty, glow()), instance(5, nullptr, glow()),
         instance(6, quad(1.f), glow(), zero), instance(7, quad(1.f), glow(), nan),
         instance(7, quad(9.f), glow()), instance(8, badNormals, glow())},
        {whiteEnvironment()}, orthoDown(5, 2));
    Light broken;
    broken.type = LightType::Spot;  // zero transform, NaN angles
    broken.innerAngle = std::nanf("");
    broken.power = {1, 1, 1};
    scene.lights.push_back(broken);
    Light noImage;
    noImage.type = LightType::Environment;
    scene.lights.push_back(noImage);
    scene.camera.cameraToWorld = Matrix{};  // degenerate: falls back to the identity axes
    scene.camera.cameraToWorld[11] = 5;
    OnePass r;
    r.run(scene);
    for (float v : r.image) EXPECT_TRUE(std::isfinite(v));
    EXPECT_NEAR(r.at(4, 4), 1.f, 1e-6f);  // the valid emitters and the environment
}

}  // namespace
