// Rays leaving a surface must clear it, and nothing else: a small part
// still casts its contact shadow, a floor just behind glass is still seen
// and lit, at every model size and wherever the model lies.
#include <gtest/gtest.h>

#include <cmath>

#include "TraceFixtures.h"
#include "platform/sdk/src/trace/CameraRays.h"
#include "platform/sdk/src/trace/RayOffsets.h"

namespace {

using namespace tracetest;

constexpr float kMillimetre = 1e-3f;
constexpr int kSize = 64;
// The add-in's ray epsilon unless the user changes it.
constexpr float kDefaultEpsilon = 0.02f;

// A bench of millimetre parts, all lengths times `scale`: a 5 mm cube on a
// grey floor, lit from its side by a low point light so that it throws a
// shadow from its foot; a thin glass plate 5 mm over the floor beside it,
// which the light and the view pass; a rough metal ball, whose reflections
// light paths trace. Seen from above, 120 mm up.
struct Bench {
    explicit Bench(float scale) : scale(scale)
    {
        const float mm = kMillimetre * scale;
        const auto grey = material({{0x100, s(kAlbedo)}});
        const auto glass = material({{0x101, s(0)}, {0x10E, s(1)}, {0x112, s(1)}, {0x125, s(0.9f)}});
        const auto metal = material({{0x100, rgb(0.9f, 0.8f, 0.6f)},
                                     {0x101, s(0)},
                                     {0x105, s(1)},
                                     {0x106, s(0.3f)},
                                     {0x109, s(2)},
                                     {0x10A, s(1)}});
        Light point;
        point.type = LightType::Point;
        point.transform = translation(light.x * mm, light.y * mm, light.z * mm);
        point.power = {kIntensity * scale * scale, kIntensity * scale * scale, kIntensity * scale * scale};
        camera.cameraToWorld = translation(5 * mm, -12 * mm, 120 * mm);
        camera.focalLength = 0.054f;  // an 80 mm square of the floor
        camera.nearPlane = 10 * mm;
        camera.farPlane = 1000 * mm;
        scene = snapshot({instance(1, quad(400 * mm), grey),
                          instance(2, box(5 * mm, 5 * mm, 5 * mm), grey, translation(0, 0, 2.5f * mm)),
                          instance(3, quad(30 * mm), glass, translation(5 * mm, -25 * mm, 5 * mm)),
                          instance(4, sphere(3 * mm, 16, 32), metal, translation(-12 * mm, 12 * mm, 3 * mm))},
                         {point}, camera);
    }

    // The pixel that shows floor point (x, y), in millimetres.
    std::pair<int, int> pixel(float x, float y) const
    {
        const CameraRays rays(camera, true, kSize, kSize);
        CameraRays::Projection p;
        EXPECT_TRUE(rays.project(Vec3(x, y, 0) * (kMillimetre * scale), &p));
        return {int(p.x), int(p.y)};
    }

    // Radiance of floor point (x, y) lit by the light alone, unshadowed.
    static float directRadiance(float x, float y)
    {
        const Vec3 d = (light - Vec3(x, y, 0)) * kMillimetre;
        const float r2 = lengthSquared(d);
        return kAlbedo / float(M_PI) * kIntensity * (d.z / std::sqrt(r2)) / r2;
    }

    static constexpr float kAlbedo = 0.5f, kIntensity = 0.003f;
    static inline const Vec3 light{-30.f, 0.f, 15.f};
    float scale;
    Camera camera;
    SceneSnapshot scene;
};

// Per 8x8-pixel block and channel: the mean over the passes and its
// standard error, from the spread of the passes.
struct Blocks {
    std::vector<double> mean, standardError;
    std::vector<float> image;  // the average image
};

Blocks renderBlocks(const SceneSnapshot& scene, int passes)
{
    constexpr int block = 8, blocks = kSize / block;
    RenderSettings settings;
    settings.rayEpsilon = kDefaultEpsilon;
    PathTracer tracer;
    Accumulation acc;
    acc.width = acc.height = kSize;
    std::vector<double> sum(3 * blocks * blocks), sumSquares(sum.size());
    std::vector<float> previous(4 * kSize * kSize, 0.f);
    double previousWeight = 0.0;
    for (int i = 0; i < passes; ++i) {
        tracer.renderPass(scene, settings, acc);
        std::vector<double> value(sum.size(), 0.0);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                for (int c = 0; c < 3; ++c) {
                    const size_t at = 4 * (size_t(y) * kSize + size_t(x)) + size_t(c);
                    value[size_t(3 * ((y / block) * blocks + x / block) + c)] +=
                        (acc.sum[at] - previous[at]) / (acc.weight - previousWeight) / (block * block);
                }
        previous = acc.sum;
        previousWeight = acc.weight;
        for (size_t b = 0; b < sum.size(); ++b) {
            sum[b] += value[b];
            sumSquares[b] += value[b] * value[b];
        }
    }
    Blocks out;
    for (size_t b = 0; b < sum.size(); ++b) {
        const double mean = sum[b] / passes;
        out.mean.push_back(mean);
        out.standardError.push_back(std::sqrt(std::max(0.0, sumSquares[b] / passes - mean * mean) / passes));
    }
    out.image.resize(previous.size());
    PathTracer::average(acc, out.image.data());
    return out;
}

TEST(TraceRayOffset, OneBenchGivesOnePictureAtEveryScale)
{
    constexpr int kPasses = 96;
    const Bench reference(1.f);
    const Blocks expected = renderBlocks(reference.scene, kPasses);
    for (const float scale : {1e-3f, 1.f, 100.f}) {
        SCOPED_TRACE(testing::Message() << "scale " << scale);
        const Bench bench(scale);
        const Blocks blocks = scale == 1.f ? expected : renderBlocks(bench.scene, kPasses);
        auto at = [&](float x, float y) {
            const auto [px, py] = bench.pixel(x, y);
            return channel(blocks.image, kSize, px, py, 1);
        };
        // Right beside the cube's foot, in its shadow: only light that
        // bounced (the open floor there would be lit directly).
        EXPECT_LT(at(4.f, 0.f), 0.25f * Bench::directRadiance(4.f, 0.f));
        EXPECT_LT(at(8.f, 0.f), 0.25f * Bench::directRadiance(8.f, 0.f));
        // Under the glass: seen and lit through it, each nine tenths of the
        // time and mostly through its refraction otherwise.
        for (const auto& [x, y] : {std::pair{5.f, -25.f}, {-5.f, -15.f}, {15.f, -35.f}}) {
            const float direct = Bench::directRadiance(x, y);
            EXPECT_GT(at(x, y), 0.7f * direct) << x << "," << y;
            EXPECT_LT(at(x, y), 1.05f * direct) << x << "," << y;
        }
        // The open floor beside the cube.
        EXPECT_NEAR(at(-8.f, -6.f), Bench::directRadiance(-8.f, -6.f),
                    0.1f * Bench::directRadiance(-8.f, -6.f));
        if (scale == 1.f) continue;
        // And the whole picture within the noise of both.
        double chi2 = 0;
        for (size_t b = 0; b < blocks.mean.size(); ++b) {
            const double sigma = std::hypot(blocks.standardError[b], expected.standardError[b]) + 1e-9;
            const double d = blocks.mean[b] - expected.mean[b];
            chi2 += d * d / (sigma * sigma);
            EXPECT_LT(std::fabs(d), 5.0 * sigma) << "block " << b / 3 << " channel " << b % 3;
        }
        EXPECT_LT(chi2 / double(blocks.mean.size()), 2.0);
    }
}

// Object-to-world matrix of a uniform scale and a translation.
Matrix scaled(float factor, const Vec3& at)
{
    return {factor, 0, 0, at.x, 0, factor, 0, at.y, 0, 0, factor, at.z, 0, 0, 0, 1};
}

TEST(TraceRayOffset, NoSurfaceShadowsItself)
{
    // A diffuse surface under a slanted sun, direct light only: every
    // sample of every pixel facing the sun must see it, whatever the
    // surface's curvature, size or distance from the origin.
    struct Case {
        const char* name;
        MeshPtr mesh;
        Matrix transform;
        Vec3 sphereCentre;  // of the sphere seen; ignored for a plane
        bool plane;
    };
    const Vec3 far(10000.f, -3000.f, 2000.f);
    auto farSphere = [&] {
        auto mesh = std::make_shared<Mesh>(*sphere(1.f));
        for (size_t i = 0; i < mesh->positions.size(); i += 3) {
            mesh->positions[i] += far.x;
            mesh->positions[i + 1] += far.y;
            mesh->positions[i + 2] += far.z;
        }
        return MeshPtr(mesh);
    };
    const Case cases[] = {
        {"sphere at the origin", sphere(1.f), identity(), Vec3(0.f), false},
        {"small sphere", sphere(1.f), scaled(1e-3f, Vec3(0.f)), Vec3(0.f), false},
        {"sphere placed 10 km from the origin", sphere(1.f), scaled(1.f, far), far, false},
        {"sphere modelled 10 km from the origin", farSphere(), identity(), far, false},
        {"20 km floor, 3 km from its centre", quad(20000.f), identity(), Vec3(3000.f, -2000.f, 0.f), true},
    };
    const float a = 0.5f, irradiance = 2.f, albedo = 0.5f;
    Light sun;
    sun.type = LightType::Directional;
    sun.transform = {1, 0, 0, 0, 0, std::cos(a), -std::sin(a), 0, 0, std::sin(a), std::cos(a), 0, 0, 0, 0, 1};
    sun.power = {irradiance, irradiance, irradiance};
    const Vec3 towardsSun(0.f, -std::sin(a), std::cos(a));
    constexpr int size = 32;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float radius = c.transform[0];
        Camera camera = orthoDown(0.f, 2.4f * radius);
        camera.cameraToWorld = translation(c.sphereCentre.x, c.sphereCentre.y, c.sphereCentre.z + 5 * radius);
        camera.nearPlane = 0.f;
        const auto scene =
            snapshot({instance(1, c.mesh, material({{0x100, s(albedo)}}), c.transform)}, {sun}, camera);
        RenderSettings settings;
        settings.rayEpsilon = kDefaultEpsilon;
        settings.maxRecursion = 1;
        PathTracer tracer;
        Accumulation acc;
        acc.width = acc.height = size;
        int checked = 0, dark = 0;
        std::vector<float> previous(4 * size * size, 0.f);
        double previousWeight = 0.0;
        for (int pass = 0; pass < 8; ++pass) {
            tracer.renderPass(scene, settings, acc);
            const float weight = float(acc.weight - previousWeight);
            for (int py = 0; py < size; ++py)
                for (int px = 0; px < size; ++px) {
                    // The least cosine to the sun over the pixel's corners.
                    float cosine = 1.f;
                    for (const auto& [cx, cy] : {std::pair{0.f, 0.f}, {1.f, 0.f}, {0.f, 1.f}, {1.f, 1.f}}) {
                        const float x = ((float(px) + cx) / size - 0.5f) * 2.4f,
                                    y = (0.5f - (float(py) + cy) / size) * 2.4f;
                        const float z2 = c.plane ? 1.f : 1.f - x * x - y * y;
                        const Vec3 n =
                            c.plane ? Vec3(0.f, 0.f, 1.f) : Vec3(x, y, std::sqrt(std::max(z2, 0.f)));
                        cosine = z2 < 0.2f ? 0.f : std::min(cosine, dot(n, towardsSun));
                    }
                    if (cosine < 0.3f) continue;
                    const size_t at = 4 * (size_t(py) * size + size_t(px)) + 1;
                    const float value = (acc.sum[at] - previous[at]) / weight;
                    ++checked;
                    // Shading normals follow the sphere to within a percent.
                    if (value < 0.97f * albedo / float(M_PI) * irradiance * cosine) {
                        ++dark;
                        ADD_FAILURE() << "pass " << pass << " pixel " << px << "," << py << ": " << value;
                    }
                }
            previous = acc.sum;
            previousWeight = acc.weight;
        }
        EXPECT_GT(checked, 8 * 100);
        EXPECT_EQ(dark, 0);
    }
}

TEST(TraceRayOffset, EpsilonScalesTheAutomaticOffset)
{
    // The default is the automatic offset; more moves rays further off in
    // proportion; less moves them closer, down to the least that float
    // rounding still allows.
    const float automatic = RayOffsets(kDefaultEpsilon).scale();
    EXPECT_FLOAT_EQ(automatic, 1.f);
    EXPECT_FLOAT_EQ(RayOffsets(0.04f).scale(), 2.f);
    EXPECT_FLOAT_EQ(RayOffsets(2.f).scale(), 100.f);
    EXPECT_LT(RayOffsets(0.01f).scale(), automatic);
    const float least = RayOffsets(0.f).scale();
    EXPECT_GT(least, 0.f);
    EXPECT_LE(least, RayOffsets(0.001f).scale());
    EXPECT_FLOAT_EQ(RayOffsets(std::nanf("")).scale(), automatic);
}

}  // namespace
