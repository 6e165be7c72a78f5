// Rays leaving a surface must clear it, and nothing else: a small part
// still casts its contact shadow, a floor just behind glass is still seen
// and lit, at every model size and wherever the model lies.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "TraceFixtures.h"
#include "platform/sdk/src/trace/CameraRays.h"
#include "platform/sdk/src/trace/EmbreeScene.h"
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
// light paths trace. Seen from above, 120 mm up. All of it, camera and
// light too, placed at `at`.
struct Bench {
    explicit Bench(float scale, const Vec3& at = Vec3(0.f)) : scale(scale), at(at)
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
        auto placed = [&](float x, float y, float z) {
            return translation(at.x + x * mm, at.y + y * mm, at.z + z * mm);
        };
        point.transform = placed(light.x, light.y, light.z);
        point.power = {kIntensity * scale * scale, kIntensity * scale * scale, kIntensity * scale * scale};
        camera.cameraToWorld = placed(5, -12, 120);
        camera.focalLength = 0.054f;  // an 80 mm square of the floor
        camera.nearPlane = 10 * mm;
        camera.farPlane = 1000 * mm;
        scene = snapshot({instance(1, quad(400 * mm), grey, placed(0, 0, 0)),
                          instance(2, box(5 * mm, 5 * mm, 5 * mm), grey, placed(0, 0, 2.5f)),
                          instance(3, quad(30 * mm), glass, placed(5, -25, 5)),
                          instance(4, sphere(3 * mm, 16, 32), metal, placed(-12, 12, 3))},
                         {point}, camera);
    }

    // The pixel that shows floor point (x, y), in millimetres.
    std::pair<int, int> pixel(float x, float y) const
    {
        const CameraRays rays(camera, true, kSize, kSize);
        CameraRays::Projection p;
        EXPECT_TRUE(rays.project(at + Vec3(x, y, 0) * (kMillimetre * scale), &p));
        return {int(p.x), int(p.y)};
    }

    // Pixels of open floor (off the parts and the glass) in the shadow of
    // the parts: darker than `fraction` of what the light alone gives there.
    std::vector<bool> shadowed(const std::vector<float>& image, float fraction) const
    {
        // The camera looks straight down: pixels map to the floor linearly.
        const CameraRays rays(camera, true, kSize, kSize);
        CameraRays::Projection p0, p1;
        EXPECT_TRUE(rays.project(at, &p0));
        EXPECT_TRUE(rays.project(at + Vec3(10.f, 10.f, 0.f) * (kMillimetre * scale), &p1));
        std::vector<bool> out(kSize * kSize, false);
        for (int py = 0; py < kSize; ++py)
            for (int px = 0; px < kSize; ++px) {
                const float x = (float(px) + 0.5f - p0.x) * 10.f / (p1.x - p0.x),
                            y = (float(py) + 0.5f - p0.y) * 10.f / (p1.y - p0.y);
                const bool onCube = std::fabs(x) < 4.f && std::fabs(y) < 4.f,
                           onBall = std::hypot(x + 12.f, y - 12.f) < 4.5f,
                           underGlass = std::fabs(x - 5.f) < 17.f && std::fabs(y + 25.f) < 17.f;
                if (onCube || onBall || underGlass) continue;
                out[size_t(py * kSize + px)] =
                    channel(image, kSize, px, py, 1) < fraction * directRadiance(x, y);
            }
        return out;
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
    Vec3 at;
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

TEST(TraceRayOffset, ContactShadowsStayFarFromTheOrigin)
{
    // The millimetre bench 1 km and 2 km from the origin (along the
    // diagonal, so that every coordinate is large) against the same bench
    // at the origin: the floor that lies in the parts' shadows there stays
    // in shadow. Rays that start a few millimetres off the floor pass over
    // the 5 mm cube and the 3 mm ball and light what should be dark.
    constexpr int kPasses = 48;
    const Bench origin(1.f);
    const std::vector<float> originImage = renderBlocks(origin.scene, kPasses).image;
    // Clearly in shadow at the origin (pixels half covered by a shadow's
    // edge move in and out of it with the rounding of where the camera and
    // the light are), and clearly lit.
    const std::vector<bool> expected = origin.shadowed(originImage, 0.25f),
                            notLit = origin.shadowed(originImage, 0.5f);
    const int shadowPixels = int(std::count(expected.begin(), expected.end(), true));
    ASSERT_GT(shadowPixels, 50);
    // Float precision alone moves the edge of a shadow by a tenth of a
    // millimetre at 2 km, and a pixel on the edge with it.
    for (const auto& [kilometres, least] : {std::pair{1.f, 0.97f}, {2.f, 0.9f}}) {
        SCOPED_TRACE(testing::Message() << kilometres << " km");
        const float c = kilometres * 1000.f / std::sqrt(3.f);
        const Bench far(1.f, Vec3(c, -c, c));
        const std::vector<float> image = renderBlocks(far.scene, kPasses).image;
        const std::vector<bool> shadowed = far.shadowed(image, 0.5f), dark = far.shadowed(image, 0.25f);
        int kept = 0, added = 0;
        for (size_t i = 0; i < expected.size(); ++i) {
            kept += expected[i] && shadowed[i];
            added += !notLit[i] && dark[i];
        }
        EXPECT_GE(float(kept), least * float(shadowPixels)) << kept << " of " << shadowPixels;
        EXPECT_EQ(added, 0);
    }
}

// A steel hex bolt head 4 mm tall on a 0.5 mm steel washer on a grey
// plate, under a sun: glossy enough that light paths carry much of what
// its sun-lit facet shows, the washer's reflection of the sun. All of it
// placed at `at` (whole metres, the camera at steps of 2^-12 m from it, so
// that a far bolt is the one at the origin moved exactly).
struct BoltHead {
    BoltHead(const Vec3& at, const MaterialPtr& steel) : at(at)
    {
        Light sun;
        sun.type = LightType::Directional;
        const Frame frame = Frame::fromNormal(normalize(Vec3(1.f, -0.4f, 0.7f)));
        sun.transform = {frame.t.x, frame.b.x, frame.n.x, 0, frame.t.y, frame.b.y, frame.n.y, 0,
                         frame.t.z, frame.b.z, frame.n.z, 0, 0,         0,         0,         1};
        sun.power = {3.f, 3.f, 3.f};
        // Above the facet that faces +X, seeing it from its foot to its top.
        const Vec3 from = step(Vec3(0.06f, -0.025f, 0.03f)), to = step(Vec3(0.005f, 0.f, 0.0025f));
        const Vec3 back = normalize(from - to), right = normalize(cross(Vec3(0.f, 0.f, 1.f), back)),
                   up = cross(back, right);
        camera.cameraToWorld = {right.x, up.x, back.x, at.x + from.x, right.y, up.y, back.y, at.y + from.y,
                                right.z, up.z, back.z, at.z + from.z, 0,       0,    0,      1};
        camera.focalLength = 0.4f;
        camera.nearPlane = 10 * kMillimetre;
        camera.farPlane = 1000 * kMillimetre;
        const Matrix placed = translation(at.x, at.y, at.z);
        scene = snapshot(
            {instance(1, quad(400 * kMillimetre), material({{0x100, s(0.4f)}}), placed),
             instance(2, prism(24, 9 * kMillimetre, 0.f, kWasher, 0.f), steel, placed),
             instance(3, prism(6, kCorner, kWasher, kWasher + kHeight, -float(M_PI) / 6.f), steel, placed)},
            {sun}, camera);
    }

    static Vec3 step(const Vec3& v)
    {
        return Vec3(std::round(v.x * 4096.f), std::round(v.y * 4096.f), std::round(v.z * 4096.f)) / 4096.f;
    }

    // `sides` flat faces, corners `radius` from the Z axis, from height z0
    // to z1.
    static MeshPtr prism(int sides, float radius, float z0, float z1, float phase)
    {
        auto m = std::make_shared<Mesh>();
        auto add = [&](const Vec3& p, const Vec3& n) {
            m->positions.insert(m->positions.end(), {p.x, p.y, p.z});
            m->normals.insert(m->normals.end(), {n.x, n.y, n.z});
            return uint32_t(m->positions.size() / 3 - 1);
        };
        const Vec3 low(0.f, 0.f, z0), high(0.f, 0.f, z1), top(0.f, 0.f, 1.f);
        for (int i = 0; i < sides; ++i) {
            const float a0 = phase + 2.f * float(M_PI) * float(i) / float(sides),
                        a1 = phase + 2.f * float(M_PI) * float(i + 1) / float(sides);
            const Vec3 n(std::cos(0.5f * (a0 + a1)), std::sin(0.5f * (a0 + a1)), 0.f);
            const Vec3 p0(radius * std::cos(a0), radius * std::sin(a0), 0.f),
                p1(radius * std::cos(a1), radius * std::sin(a1), 0.f);
            const uint32_t a = add(p0 + low, n), b = add(p1 + low, n), c = add(p1 + high, n),
                           d = add(p0 + high, n);
            m->indices.insert(m->indices.end(), {a, b, c, a, c, d});
            m->indices.insert(m->indices.end(), {add(high, top), add(p0 + high, top), add(p1 + high, top)});
            m->indices.insert(m->indices.end(), {add(low, -top), add(p1 + low, -top), add(p0 + low, -top)});
        }
        return m;
    }

    // Whether pixel (px, py) shows the facet facing +X away from its side
    // edges; its height there, from 0 at its foot to 1 at its top.
    bool onFacet(const CameraRays& rays, int px, int py, float* height) const
    {
        // Where the pixel's centre meets the facet's plane.
        const Ray ray = rays.generate(float(px) + 0.5f, float(py) + 0.5f);
        if (!(ray.direction.x < 0.f)) return false;
        const float apothem = kCorner * std::cos(float(M_PI) / 6.f);
        const Vec3 eye = ray.origin - at;
        const Vec3 p = eye + ray.direction * ((apothem - eye.x) / ray.direction.x);
        *height = (p.z - kWasher) / kHeight;
        return std::fabs(p.y) <= kCorner / 2.f - 0.2f * kMillimetre && *height >= 0.f && *height < 1.f;
    }

    // The mean of the pixels that show the facet, per band of its height
    // (kBands from its foot to its top) or per row of pixels (0 for a row
    // with fewer than three of them).
    std::vector<float> facetMeans(const std::vector<float>& image, bool rows) const
    {
        const CameraRays rays(camera, true, kSize, kSize);
        const size_t bins = rows ? size_t(kSize) : size_t(kBands);
        std::vector<float> sum(bins, 0.f);
        std::vector<int> count(bins, 0);
        for (int py = 0; py < kSize; ++py)
            for (int px = 0; px < kSize; ++px) {
                float height = 0.f;
                if (!onFacet(rays, px, py, &height)) continue;
                const size_t bin = rows ? size_t(py) : size_t(height * kBands);
                sum[bin] += channel(image, kSize, px, py, 1);
                ++count[bin];
            }
        for (size_t b = 0; b < bins; ++b) sum[b] = count[b] >= 3 ? sum[b] / float(count[b]) : 0.f;
        return sum;
    }

    static constexpr float kWasher = 0.5f * kMillimetre, kHeight = 4.f * kMillimetre;
    static constexpr float kCorner = 5.7735f * kMillimetre;  // 10 mm across the flats
    static constexpr int kBands = 16;
    Vec3 at;
    Camera camera;
    SceneSnapshot scene;
};

TEST(TraceRayOffset, GlossyFacetsStayEvenFarFromTheOrigin)
{
    // The bolt at the origin against the same 1 km and 2 km away, along
    // each axis that rounds a different surface (X the facet, Z the washer)
    // and along a diagonal: each band of its sun-lit facet keeps its
    // brightness, and so does each row of pixels across it (the README's
    // figures, worst along +Z). A light path leaves the washer from off it,
    // so it never lights the facet's foot; camera paths there left most of
    // the washer's reflection to light paths all the same, and the foot
    // showed a dark line. Points of the washer within a float step of the
    // facet round into the bolt: rays that left them from there found the
    // facet from inside, and a 1-pixel dark line showed along the foot at
    // 2 km (its row at 0.73 of the same row at the origin). Light paths
    // that left the washer a step off it landed on the facet as from a
    // washer a step higher, and the facet above its foot came out brighter
    // the farther out (2.6 % at 2 km along +Z, against 0.4 % now).
    constexpr int kPasses = 48;
    const MaterialPtr steel = material({{0x100, rgb(0.56f, 0.57f, 0.58f)},
                                        {0x101, s(0)},
                                        {0x105, s(1)},
                                        {0x106, s(0.4f)},
                                        {0x109, s(2)},
                                        {0x10A, s(1)}});
    const BoltHead origin(Vec3(0.f), steel);
    const std::vector<float> originImage = renderBlocks(origin.scene, kPasses).image;
    const std::vector<float> expected = origin.facetMeans(originImage, false),
                             expectedRows = origin.facetMeans(originImage, true);
    float expectedAbove = 0.f;
    for (int b = 1; b < BoltHead::kBands; ++b) expectedAbove += expected[size_t(b)];
    // The least each row, and the foot's band, keep of the origin's.
    struct Distance {
        float kilometres, row, foot;
    };
    for (const Vec3& direction : {Vec3(1.f, 0.f, 0.f), Vec3(0.f, 0.f, 1.f), Vec3(0.6f, 0.48f, 0.64f)})
        for (const Distance& d : {Distance{1.f, 0.8f, 0.88f}, Distance{2.f, 0.55f, 0.8f}}) {
            SCOPED_TRACE(testing::Message() << d.kilometres << " km along " << direction.x << ", "
                                            << direction.y << ", " << direction.z);
            const float metres = d.kilometres * 1000.f;
            const BoltHead far(Vec3(std::round(direction.x * metres), std::round(direction.y * metres),
                                    std::round(direction.z * metres)),
                               steel);
            const std::vector<float> image = renderBlocks(far.scene, kPasses).image;
            // Rows of the same pixels as at the origin: the far bolt's
            // pixels, found from its rounded coordinates, may differ at
            // the facet's edges.
            const std::vector<float> bands = far.facetMeans(image, false),
                                     rows = origin.facetMeans(image, true);
            EXPECT_GT(bands[0], d.foot * expected[0]) << "the foot's band";
            float above = 0.f;
            for (int b = 1; b < BoltHead::kBands; ++b) {
                above += bands[size_t(b)];
                EXPECT_NEAR(bands[size_t(b)], expected[size_t(b)], 0.08f * expected[size_t(b)])
                    << "band " << b;
            }
            // Both renders draw the same random numbers: their means agree
            // far closer than their bands.
            EXPECT_NEAR(above, expectedAbove, 0.015f * expectedAbove) << "the facet above its foot";
            int compared = 0;
            for (int row = 0; row < kSize; ++row) {
                if (!(rows[size_t(row)] > 0.f && expectedRows[size_t(row)] > 0.f)) continue;
                ++compared;
                EXPECT_GT(rows[size_t(row)], d.row * expectedRows[size_t(row)]) << "row " << row;
            }
            EXPECT_GT(compared, 20);
        }
}

TEST(TraceRayOffset, LightPathsJoinTheEyeInThePixelThatSeesThem)
{
    // Each pixel's camera ray finds a point of the bolt 2 km out; joined to
    // the eye from that point, a light path lands in the same pixel. From
    // the point's own coordinates it would not everywhere: their float
    // step (0.12 mm) is wider than a pixel here, and rows of pixels showed
    // as lines without light paths.
    const float c = std::round(2000.f / std::sqrt(3.f));
    const BoltHead bolt(Vec3(c, -c, c), material({{0x100, s(0.5f)}}));
    RTCDevice device = rtcNewDevice(nullptr);
    ASSERT_NE(device, nullptr);
    {
        EmbreeScene embree(device, EmbreeScene::BuildQuality::Medium);
        MaterialCache materials;
        TextureCache textures;
        embree.update(bolt.scene.instances, materials, textures);
        const CameraRays rays(bolt.camera, true, kSize, kSize);
        RTCIntersectContext context;
        rtcInitIntersectContext(&context);
        int hits = 0, joined = 0, fromRounded = 0;
        for (int py = 0; py < kSize; ++py)
            for (int px = 0; px < kSize; ++px) {
                const Ray ray = rays.generate(float(px) + 0.5f, float(py) + 0.5f);
                RTCRayHit rayHit{};
                rayHit.ray = {ray.origin.x,
                              ray.origin.y,
                              ray.origin.z,
                              ray.tNear,
                              ray.direction.x,
                              ray.direction.y,
                              ray.direction.z,
                              0.f,
                              ray.tFar,
                              0xffffffffu,
                              0,
                              0};
                rayHit.hit.geomID = rayHit.hit.instID[0] = RTC_INVALID_GEOMETRY_ID;
                rtcIntersect1(embree.handle(), &context, &rayHit);
                const InstanceRecord* record = embree.record(rayHit.hit.instID[0]);
                if (!record) continue;
                ++hits;
                auto same = [&](const CameraRays::Projection& p) {
                    return int(p.x) == px && int(p.y) == py;
                };
                CameraRays::Projection p;
                joined += rays.projectFromEye(EmbreeScene::pointFrom(*record, rayHit.hit.primID, rayHit.hit.u,
                                                                     rayHit.hit.v, rays.eye()),
                                              &p) &&
                          same(p);
                fromRounded += rays.project(EmbreeScene::hitPoint(*record, rayHit).position, &p) && same(p);
            }
        EXPECT_EQ(hits, kSize * kSize);
        EXPECT_EQ(joined, hits);
        EXPECT_LT(fromRounded, hits * 9 / 10);
    }
    rtcReleaseDevice(device);
}

// Object-to-world matrix of a uniform scale and a translation.
Matrix scaled(float factor, const Vec3& at)
{
    return {factor, 0, 0, at.x, 0, factor, 0, at.y, 0, 0, factor, at.z, 0, 0, 0, 1};
}

TEST(TraceRayOffset, FacesAlongTheAxesKeepTheirNormalsAtEverySize)
{
    // A box modelled in millimetres and placed in metres, as the add-in
    // hands the renderer a part, from the smallest the host program takes
    // to the largest coordinate the renderer does: each face hit from
    // outside has its own normal, from which rays leave it. Embree's normal
    // of a face is a product of two edges, whose square leaves float's
    // range from a side of 1e9 mm; a face given another normal was shaded
    // as in its own shadow.
    RTCDevice device = rtcNewDevice(nullptr);
    ASSERT_NE(device, nullptr);
    for (const float side : {6.8e-10f, 1.f, 1e8f, 1e9f, 1e11f}) {
        SCOPED_TRACE(side);
        EmbreeScene embree(device, EmbreeScene::BuildQuality::Medium);
        MaterialCache materials;
        TextureCache textures;
        embree.update({instance(1, box(side, side, side), material({{0x100, s(0.5f)}}),
                                scaled(kMillimetre, Vec3(0.f)))},
                      materials, textures);
        RTCIntersectContext context;
        rtcInitIntersectContext(&context);
        for (const Vec3& outwards : {Vec3(1.f, 0.f, 0.f), Vec3(-1.f, 0.f, 0.f), Vec3(0.f, 1.f, 0.f),
                                     Vec3(0.f, -1.f, 0.f), Vec3(0.f, 0.f, 1.f), Vec3(0.f, 0.f, -1.f)}) {
            // Towards a point off the face's centre, on neither triangle's edge.
            const Vec3 target =
                (outwards + (Vec3(0.1f, 0.2f, 0.3f) - outwards * dot(Vec3(0.1f, 0.2f, 0.3f), outwards))) *
                (0.5f * side * kMillimetre);
            const Vec3 origin = outwards * (2.f * side * kMillimetre);
            const Vec3 direction = normalize(target - origin);
            RTCRayHit rayHit{};
            rayHit.ray = {origin.x,    origin.y,    origin.z,
                          0.f,         direction.x, direction.y,
                          direction.z, 0.f,         std::numeric_limits<float>::infinity(),
                          0xffffffffu, 0,           0};
            rayHit.hit.geomID = rayHit.hit.instID[0] = RTC_INVALID_GEOMETRY_ID;
            rtcIntersect1(embree.handle(), &context, &rayHit);
            const InstanceRecord* record = embree.record(rayHit.hit.instID[0]);
            ASSERT_NE(record, nullptr);
            const SurfacePoint sp = EmbreeScene::hitPoint(*record, rayHit);
            EXPECT_GT(dot(sp.geometricNormal, outwards), 0.9999f)
                << sp.geometricNormal.x << " " << sp.geometricNormal.y << " " << sp.geometricNormal.z;
            EXPECT_NEAR(length(sp.geometricNormal), 1.f, 1e-5f);
        }
    }
    rtcReleaseDevice(device);
}

// A diffuse surface under a slanted sun, direct light only: every sample
// of every pixel facing the sun must see it, whatever the surface's
// curvature, size or distance from the origin.
struct SunCase {
    const char* name;
    MeshPtr mesh;
    Matrix transform;
    Vec3 sphereCentre;  // of the sphere seen; ignored for a plane
    float radius;       // world units; the view is 2.4 times as wide
    bool plane;
    // Whether a ray that starts only the float step every ray takes away
    // from a hit point finds the surface again: not on a plane at a
    // coordinate of 0, nor where the transform rounds within that step (a
    // translation, a scale along the axes).
    bool needsOffset;
};

// Object-to-world matrix from millimetres to metres, turned about a slanted
// axis and placed at `at`, as the add-in hands the renderer a CAD part.
Matrix turnedMillimetres(const Vec3& at)
{
    const Vec3 axis = normalize(Vec3(1.f, 2.f, 3.f));
    const float angle = 0.7f, c = std::cos(angle), s = std::sin(angle), k = 1e-3f;
    auto r = [&](int i, int j) {
        const float a[3] = {axis.x, axis.y, axis.z};
        const float cross[3][3] = {{0, -a[2], a[1]}, {a[2], 0, -a[0]}, {-a[1], a[0], 0}};
        return k * ((i == j ? c : 0.f) + (1.f - c) * a[i] * a[j] + s * cross[i][j]);
    };
    return {r(0, 0), r(0, 1), r(0, 2), at.x, r(1, 0), r(1, 1), r(1, 2), at.y,
            r(2, 0), r(2, 1), r(2, 2), at.z, 0,       0,       0,       1};
}

std::vector<SunCase> sunCases()
{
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
    return {
        {"sphere at the origin", sphere(1.f), identity(), Vec3(0.f), 1.f, false, true},
        {"small sphere", sphere(1.f), scaled(1e-3f, Vec3(0.f)), Vec3(0.f), 1e-3f, false, true},
        {"sphere placed 10 km from the origin", sphere(1.f), scaled(1.f, far), far, 1.f, false, false},
        {"sphere modelled 10 km from the origin", farSphere(), identity(), far, 1.f, false, true},
        {"sphere in millimetres placed 10 km from the origin", sphere(1000.f), scaled(1e-3f, far), far, 1.f,
         false, false},
        {"sphere in millimetres, turned and placed 10 km from the origin", sphere(1000.f),
         turnedMillimetres(far), far, 1.f, false, true},
        {"20 km floor, 3 km from its centre", quad(20000.f), identity(), Vec3(3000.f, -2000.f, 0.f), 1.f,
         true, false},
    };
}

struct SunCount {
    int checked = 0;  // samples of pixels facing the sun
    int dark = 0;     // of them, those that did not see it
};

// `offsetScale` above 0 sets the rays' offsets to that fraction of the
// automatic ones, whatever the ray epsilon allows.
SunCount renderInSun(const SunCase& c, float offsetScale)
{
    const float a = 0.5f, irradiance = 2.f, albedo = 0.5f;
    Light sun;
    sun.type = LightType::Directional;
    sun.transform = {1, 0, 0, 0, 0, std::cos(a), -std::sin(a), 0, 0, std::sin(a), std::cos(a), 0, 0, 0, 0, 1};
    sun.power = {irradiance, irradiance, irradiance};
    const Vec3 towardsSun(0.f, -std::sin(a), std::cos(a));
    constexpr int size = 32;
    // The sphere's radius in world units (those of the sphere are 1 or 1000).
    const float radius = c.radius;
    Camera camera = orthoDown(0.f, 2.4f * radius);
    camera.cameraToWorld = translation(c.sphereCentre.x, c.sphereCentre.y, c.sphereCentre.z + 5 * radius);
    camera.nearPlane = 0.f;
    const auto scene =
        snapshot({instance(1, c.mesh, material({{0x100, s(albedo)}}), c.transform)}, {sun}, camera);
    RenderSettings settings;
    settings.rayEpsilon = kDefaultEpsilon;
    settings.rayOffsetScale = offsetScale;
    settings.maxRecursion = 1;
    PathTracer tracer;
    Accumulation acc;
    acc.width = acc.height = size;
    SunCount count;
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
                    const Vec3 n = c.plane ? Vec3(0.f, 0.f, 1.f) : Vec3(x, y, std::sqrt(std::max(z2, 0.f)));
                    cosine = z2 < 0.2f ? 0.f : std::min(cosine, dot(n, towardsSun));
                }
                if (cosine < 0.3f) continue;
                const size_t at = 4 * (size_t(py) * size + size_t(px)) + 1;
                const float value = (acc.sum[at] - previous[at]) / weight;
                ++count.checked;
                // Shading normals follow the sphere to within a percent.
                if (value < 0.97f * albedo / float(M_PI) * irradiance * cosine) ++count.dark;
            }
        previous = acc.sum;
        previousWeight = acc.weight;
    }
    return count;
}

TEST(TraceRayOffset, NoSurfaceShadowsItself)
{
    for (const SunCase& c : sunCases()) {
        SCOPED_TRACE(c.name);
        const SunCount count = renderInSun(c, 0.f);
        EXPECT_GT(count.checked, 8 * 100);
        EXPECT_EQ(count.dark, 0);
    }
}

TEST(TraceRayOffset, TooSmallAnOffsetShadowsTheSurface)
{
    // The same surfaces with rays starting a hundredth, and an eighth, as
    // far off: the rounding of the hit points puts some under the surface.
    // (The millimetre part turned 10 km out needs over a third of the
    // automatic offset.)
    for (const SunCase& c : sunCases()) {
        if (!c.needsOffset) continue;
        SCOPED_TRACE(c.name);
        EXPECT_GT(renderInSun(c, 0.01f).dark, 0);
    }
    const std::vector<SunCase> cases = sunCases();
    const auto turned = std::find_if(cases.begin(), cases.end(), [](const SunCase& c) {
        return std::string(c.name).find("turned") != std::string::npos;
    });
    ASSERT_NE(turned, cases.end());
    EXPECT_GT(renderInSun(*turned, 0.125f).dark, 0);
}

TEST(TraceRayOffset, EpsilonScalesTheAutomaticOffset)
{
    // The default is the automatic offset; more moves rays further off in
    // proportion; less leaves the automatic offset, the least that float
    // rounding allows.
    const float automatic = RayOffsets(kDefaultEpsilon).scale();
    EXPECT_FLOAT_EQ(automatic, 1.f);
    EXPECT_FLOAT_EQ(RayOffsets(0.04f).scale(), 2.f);
    EXPECT_FLOAT_EQ(RayOffsets(2.f).scale(), 100.f);
    for (const float less : {0.01f, 0.001f, 0.f, -1.f, std::nanf("")})
        EXPECT_FLOAT_EQ(RayOffsets(less).scale(), automatic);
}

}  // namespace
