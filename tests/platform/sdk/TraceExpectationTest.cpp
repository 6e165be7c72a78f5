// What makes the tracer faster must keep every pixel's expectation: light
// paths weighed against the camera paths, and the quick first pass of an
// image. Each comparison allows for the noise of both renders, measured
// from the spread of their passes.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "TraceFixtures.h"

namespace {

using namespace tracetest;

constexpr int kSize = 24;

// Seen from above: a grey floor with a rough metal sphere, a mirror sphere
// and a coated sphere on it, under a half-transparent plate, lit by a
// point, a spot and a directional light, so that light paths find their
// reflections on the floor.
SceneSnapshot causticScene()
{
    const auto metal = material({{0x100, rgb(0.9f, 0.8f, 0.6f)},
                                 {0x101, s(0)},
                                 {0x105, s(1)},
                                 {0x106, s(0.3f)},
                                 {0x109, s(2)},
                                 {0x10A, s(1)}});
    const auto mirror = material({{0x101, s(0)}, {0x105, s(1)}, {0x106, s(0)}, {0x109, s(2)}, {0x10A, s(1)}});
    const auto coated = material({{0x100, rgb(0.2f, 0.4f, 0.8f)}, {0x117, s(1)}, {0x118, s(0.2f)}});
    Light point;
    point.type = LightType::Point;
    point.transform = translation(1.5f, 1.f, 2.f);
    point.power = {3.f, 3.f, 2.5f};
    Light spot;
    spot.type = LightType::Spot;
    spot.transform = translation(-2.f, -1.f, 2.5f);
    spot.innerAngle = 0.3f;
    spot.outerAngle = 0.6f;
    spot.power = {4.f, 3.f, 3.f};
    Light sun;
    sun.type = LightType::Directional;
    const float c = std::cos(0.6f), sn = std::sin(0.6f);
    sun.transform = {1, 0, 0, 0, 0, c, -sn, 0, 0, sn, c, 0, 0, 0, 0, 1};  // tilted about x
    sun.power = {0.8f, 0.8f, 0.8f};
    Camera camera;
    camera.cameraToWorld = translation(0, 0, 6);
    // A plate before the near plane: camera rays start past it, so light
    // paths must not find it between a surface and the eye either.
    camera.nearPlane = 2.f;
    return snapshot({instance(1, quad(12.f), material({{0x100, s(0.6f)}}), translation(0, 0, -1)),
                     instance(5, quad(1.f), material({{0x100, s(0.6f)}}), translation(0.3f, 0.3f, 5.f)),
                     instance(6, quad(1.5f), material({{0x100, s(0.6f)}, {0x125, s(0.5f)}}),
                              translation(-1.f, 0.5f, 0.8f)),
                     instance(2, sphere(0.6f, 24, 48), metal, translation(-0.9f, 0.2f, -0.4f)),
                     instance(3, sphere(0.5f, 24, 48), mirror, translation(0.9f, -0.5f, -0.5f)),
                     instance(4, sphere(0.4f, 24, 48), coated, translation(0.5f, 1.2f, -0.6f))},
                    {point, spot, sun}, camera);
}

// Per 4x4-pixel block: the mean over the passes of the block's mean, and
// the standard error of that mean from the spread of the passes.
struct BlockStatistics {
    std::vector<double> mean, standardError;
};

// `pass(i)` returns the sum of pass i alone (RGBA of kSize x kSize).
BlockStatistics blockStatistics(int passes, const std::function<std::vector<float>(int)>& pass)
{
    constexpr int block = 4, blocks = kSize / block;
    std::vector<double> sum(blocks * blocks, 0.0), sumSquares(blocks * blocks, 0.0);
    for (int i = 0; i < passes; ++i) {
        const std::vector<float> image = pass(i);
        std::vector<double> value(blocks * blocks, 0.0);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                for (int c = 0; c < 3; ++c)
                    value[size_t((y / block) * blocks + x / block)] +=
                        image[4 * (size_t(y) * kSize + size_t(x)) + size_t(c)] / (3.0 * block * block);
        for (size_t b = 0; b < value.size(); ++b) {
            sum[b] += value[b];
            sumSquares[b] += value[b] * value[b];
        }
    }
    BlockStatistics out;
    for (size_t b = 0; b < sum.size(); ++b) {
        const double mean = sum[b] / passes;
        const double variance = std::max(0.0, sumSquares[b] / passes - mean * mean);
        out.mean.push_back(mean);
        out.standardError.push_back(std::sqrt(variance / passes));
    }
    return out;
}

// Successive passes of one image.
BlockStatistics renderBlocks(const SceneSnapshot& scene, const RenderSettings& settings, int passes)
{
    PathTracer tracer;
    Accumulation acc;
    acc.width = acc.height = kSize;
    std::vector<float> previous(4 * kSize * kSize, 0.f);
    double previousWeight = 0.0;
    return blockStatistics(passes, [&](int) {
        tracer.renderPass(scene, settings, acc);
        std::vector<float> pass(acc.sum.size());
        for (size_t i = 0; i < pass.size(); ++i)
            pass[i] = float((acc.sum[i] - previous[i]) / (acc.weight - previousWeight));
        previous = acc.sum;
        previousWeight = acc.weight;
        return pass;
    });
}

// Expects `b` to converge to `a`, block by block and over the whole image,
// within what the noise of both allows; returns the ratio of their squared
// errors.
double expectSameExpectation(const BlockStatistics& a, const BlockStatistics& b)
{
    double chi2 = 0, sumA = 0, sumB = 0, errorA = 0, errorB = 0;
    for (size_t i = 0; i < a.mean.size(); ++i) {
        const double sigma = std::hypot(a.standardError[i], b.standardError[i]);
        const double d = b.mean[i] - a.mean[i];
        chi2 += d * d / (sigma * sigma);
        sumA += a.mean[i];
        sumB += b.mean[i];
        errorA += a.standardError[i] * a.standardError[i];
        errorB += b.standardError[i] * b.standardError[i];
        EXPECT_LT(std::fabs(d), 5.0 * sigma) << "block " << i;
    }
    EXPECT_LT(chi2 / double(a.mean.size()), 2.0);
    EXPECT_GT(sumA, 0.0);
    EXPECT_LT(std::fabs(sumB - sumA), 4.0 * std::sqrt(errorA + errorB));
    return errorB / errorA;
}

TEST(TraceLightPaths, ConvergeToTheImageOfCameraPathsAlone)
{
    // Fewer passes leave the camera paths' rare bright samples too rare
    // for their spread to tell their noise.
    constexpr int kPasses = 4096;
    const SceneSnapshot scene = causticScene();
    RenderSettings cameraPaths, both;
    cameraPaths.lightPathsPerPixel = 0.f;
    cameraPaths.seed = 1;
    both.seed = 2;
    // And with less noise: the caustics are where the camera paths' noise is.
    EXPECT_LT(
        expectSameExpectation(renderBlocks(scene, cameraPaths, kPasses), renderBlocks(scene, both, kPasses)),
        0.75);
}

TEST(TraceLightPaths, QuickFirstPassKeepsTheExpectation)
{
    // First passes of many independent images against the passes that follow.
    constexpr int kPasses = 512;
    const SceneSnapshot scene = causticScene();
    RenderSettings full;
    full.quickFirstPass = false;
    const BlockStatistics fullPasses = renderBlocks(scene, full, kPasses);
    const BlockStatistics quickPasses = blockStatistics(kPasses, [&](int i) {
        PathTracer tracer;
        RenderSettings settings;
        settings.seed = uint32_t(1000 + i);
        return render(tracer, scene, 1, kSize, settings);
    });
    expectSameExpectation(fullPasses, quickPasses);
}

TEST(TraceLightPaths, QuickFirstPassCostsLessAndCountsLess)
{
    // A grey room lit from inside: most of its light has bounced, the case
    // where a quick pass is both cheapest and noisiest.
    const auto scene = roomLitInside(0.7f, 0.5f, 0.3f, 0.5f);
    RenderSettings full;
    full.quickFirstPass = false;
    const RenderSettings quick;

    PathTracer tracer;
    Accumulation acc;
    acc.width = acc.height = 16;
    tracer.renderPass(scene, quick, acc);
    const uint64_t quickRays = tracer.lastPassStatistics().rays;
    tracer.renderPass(scene, quick, acc);
    EXPECT_LT(double(quickRays), 0.7 * double(tracer.lastPassStatistics().rays));

    // After a few passes the image is hardly noisier than without it.
    const auto reference = render(tracer, scene, 1024, 16, full);
    auto error = [&](const RenderSettings& settings) {
        double e = 0;
        for (uint32_t seed = 1; seed <= 8; ++seed) {
            RenderSettings s = settings;
            s.seed = seed;
            const auto image = render(tracer, scene, 16, 16, s);
            for (size_t i = 0; i < image.size(); ++i)
                if (i % 4 != 3) e += (image[i] - reference[i]) * (image[i] - reference[i]);
        }
        return e;
    };
    EXPECT_LT(error(quick), 1.25 * error(full));
}

}  // namespace
