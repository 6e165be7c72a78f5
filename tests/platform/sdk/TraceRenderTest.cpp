// Converged renders of analytic scenes compared with their closed forms.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>

#include "TraceFixtures.h"
#include "platform/sdk/src/trace/SceneLights.h"

namespace {

using namespace tracetest;

constexpr int kSize = 32;

// Pixel centre -> world (x, y) for orthoDown(.., width) at kSize.
float worldX(int px, float width)
{
    // Maps a pixel column to the world x of its centre: (px + 0.5) / kSize puts the centre in the
    // range 0..1, and subtracting 0.5 centres it on 0. At width 6, column 0 gives -2.906 and
    // column 31 gives +2.906.
    return ((float(px) + 0.5f) / kSize - 0.5f) * width;
}
float worldY(int py, float width)
{
    // Image rows run downward while world y runs upward, so the sign is the reverse of worldX. Row
    // 0 at width 6 gives +2.906.
    return (0.5f - (float(py) + 0.5f) / kSize) * width;
}

// A closed body that neither absorbs nor emits, inside a uniform environment of radiance 1, must
// look like radiance 1 from every direction. Every pixel, on the object or around it, should
// therefore average to 1.
TEST(TraceFurnace, EnergyIsConservedInAUniformWhiteEnvironment)
{
    struct Case {
        const char* name;
        MeshPtr mesh;
        Params params;
        float tolerance;
    };
    // The mirror's tolerance is much tighter because each reflection of a uniform white
    // environment returns the same radiance, so little noise is expected. The diffuse and glass
    // cases allow for sampling noise.
    const Case cases[] = {
        {"white diffuse sphere", sphere(1.f), {}, 0.03f},
        {"perfect mirror sphere",
         sphere(1.f),
         {{0x100, s(1)}, {0x101, s(0)}, {0x105, s(1)}, {0x109, s(2)}, {0x10A, s(1)}},
         1e-3f},
        {"glass slab", box(2.f, 2.f, 0.5f), {{0x10E, s(1)}, {0x110, s(1.5f)}}, 0.03f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Params params = c.params;
        // The first case leaves its parameters empty, and this default material is filled in for
        // it.
        if (params.empty()) params = {{0x100, s(1)}, {0x101, s(1)}};
        PathTracer tracer;
        RenderSettings settings;
        // Mirror and glass paths can bounce many times inside the object. A low recursion limit
        // would end paths early, lose their energy and pull the mean below 1.
        settings.maxRecursion = 64;
        const auto scene =
            snapshot({instance(1, c.mesh, material(params))}, {whiteEnvironment()}, orthoDown(5, 3));
        const auto image = render(tracer, scene, 64, kSize, settings);
        double mean = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                for (int ch = 0; ch < 3; ++ch) mean += channel(image, kSize, x, y, ch);
        // The mean covers all three colour channels of every pixel. Background pixels are also 1,
        // so a dark object could still pass this check, which is why the centre pixel is checked
        // separately below.
        mean /= 3.0 * kSize * kSize;
        EXPECT_NEAR(mean, 1.0, c.tolerance);
        // The object itself, not only the background around it.
        EXPECT_NEAR(channel(image, kSize, kSize / 2, kSize / 2, 1), 1.0, 4 * c.tolerance + 0.05);
    }
}

// Layered materials may lose energy but must never gain it.
TEST(TraceFurnace, LayeredMaterialsNeverCreateEnergy)
{
    const std::pair<const char*, Params> cases[] = {
        {"rough metal", {{0x101, s(0)}, {0x105, s(1)}, {0x106, s(0.5f)}, {0x109, s(2)}, {0x10A, s(1)}}},
        {"anisotropic metal",
         {{0x101, s(0)},
          {0x105, s(1)},
          {0x106, s(0.6f)},
          {0x107, s(0.8f)},
          {0x108, s(0.1f)},
          {0x109, s(2)},
          {0x10A, s(1)}}},
        {"plastic", {{0x105, s(1)}, {0x106, s(0.3f)}, {0x10A, s(1.5f)}}},
        {"coated rough diffuse", {{0x102, s(1)}, {0x117, s(1)}, {0x118, s(0.2f)}, {0x11A, s(1.6f)}}},
        {"sheen", {{0x121, s(1)}, {0x11F, s(1)}}},
        {"rough glass", {{0x10E, s(1)}, {0x10F, s(0.4f)}}},
        {"thin sheet", {{0x10E, s(1)}, {0x112, s(1)}}},
    };
    for (const auto& [name, params] : cases) {
        SCOPED_TRACE(name);
        PathTracer tracer;
        RenderSettings settings;
        settings.maxRecursion = 32;
        const auto scene =
            snapshot({instance(1, sphere(1.f), material(params))}, {whiteEnvironment()}, orthoDown(5, 1.2f));
        // 32 passes at 16 x 16 pixels. The 0.02 margin above 1 leaves room for the noise at this
        // small sample count.
        const auto image = render(tracer, scene, 32, 16, settings);
        double mean = 0;
        // The image is RGBA with a stride of 4, and the alpha channel is left out of the average.
        for (size_t i = 0; i < image.size(); i += 4) mean += (image[i] + image[i + 1] + image[i + 2]) / 3.0;
        mean /= double(image.size() / 4);
        EXPECT_LT(mean, 1.02);
        // The lower bound catches a layer that darkens far more than its own absorption would
        // explain.
        EXPECT_GT(mean, 0.6);
    }
}

// A Lambertian plane returns albedo / pi times its irradiance. For the point light straight below
// it (r^2 = 4, cos = 1) that is 0.5 / pi * 10 / 4 = 0.398.
TEST(TraceDirectLight, DiffusePlaneMatchesClosedForms)
{
    const float albedo = 0.5f, h = 2.f, width = 6.f;
    const float inner = 20.f * float(M_PI) / 180.f, outer = 40.f * float(M_PI) / 180.f;
    // This is the smoothstep falloff used as the expected spot edge. It is 0 at or below e0, 1 at
    // or above e1, and cubic in between.
    auto smooth = [](float e0, float e1, float x) {
        const float t = std::clamp((x - e0) / (e1 - e0), 0.f, 1.f);
        return t * t * (3 - 2 * t);
    };
    Light point;
    point.type = LightType::Point;
    point.transform = translation(0, 0, h);
    point.power = {10.f, 10.f, 10.f};
    Light spot = point;
    spot.type = LightType::Spot;
    spot.innerAngle = inner;
    spot.outerAngle = outer;
    Light directional;
    directional.type = LightType::Directional;
    const float a = 30.f * float(M_PI) / 180.f;
    // The rows follow the layout frameAt builds, so the light's z axis is (0, -sin a, cos a):
    // tilted 30 degrees from vertical. The irradiance is then 3 cos 30 degrees, and the expected
    // radiance is 0.5 / pi * 2.598 = 0.414 everywhere.
    directional.transform = {1, 0, 0, 0, 0, std::cos(a), -std::sin(a), 0, 0, std::sin(a), std::cos(a),
                             0, 0, 0, 0, 1};
    directional.power = {3.f, 3.f, 3.f};

    struct Case {
        const char* name;
        Light light;
        std::function<float(float, float)> expected;
    };
    const Case cases[] = {
        {"point", point,
         [&](float x, float y) {
             // h / sqrt(r2) is the cosine between the plane's normal and the direction to the
             // light. Irradiance is intensity times that cosine over r2.
             const float r2 = x * x + y * y + h * h;
             return albedo / float(M_PI) * 10.f * (h / std::sqrt(r2)) / r2;
         }},
        {"spot", spot,
         [&](float x, float y) {
             const float r2 = x * x + y * y + h * h;
             const float cosAxis = h / std::sqrt(r2);
             // The cone's cosines are given in increasing order: cos outer is less than cos inner,
             // so smoothstep rises from the outer edge to the inner one.
             return albedo / float(M_PI) * 10.f * cosAxis / r2 *
                    smooth(std::cos(outer), std::cos(inner), cosAxis);
         }},
        {"directional", directional,
         [&](float, float) {
             return albedo / float(M_PI) * 3.f * std::cos(a);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PathTracer tracer;
        // The 100 m quad is far wider than the 6 m view, so every pixel sees the plane.
        const auto scene = snapshot({instance(1, quad(100.f), material({{0x100, s(albedo)}}))}, {c.light},
                                    orthoDown(5, width));
        // Pixel jitter is the only noise; the spot's falloff needs many passes.
        const auto image = render(tracer, scene, 256);
        // The pixels checked are the centre, points off each axis, and a corner, so the test
        // covers the falloff over distance and the spot's edge.
        for (const auto& [px, py] : {std::pair{16, 16}, {4, 16}, {16, 27}, {28, 3}, {9, 12}, {1, 1}}) {
            // The closed form averaged over the pixel, as the jittered samples are.
            float expected = 0.f;
            // A 16 x 16 grid spans one pixel's footprint of width / kSize. The offsets run from
            // -0.469 to +0.469 of a pixel. The y offset is subtracted because rows go down the
            // image.
            for (int sy = 0; sy < 16; ++sy)
                for (int sx = 0; sx < 16; ++sx)
                    expected +=
                        c.expected(worldX(px, width) + (float(sx) + 0.5f - 8.f) / 16.f * width / kSize,
                                   worldY(py, width) - (float(sy) + 0.5f - 8.f) / 16.f * width / kSize);
            expected /= 256.f;
            // The 1e-4 absolute term keeps pixels outside the spot's cone, where the expected
            // value is near 0, from demanding an exact zero.
            EXPECT_NEAR(channel(image, kSize, px, py, 0), expected, 0.02f * expected + 1e-4f)
                << px << "," << py;
        }
    }
}

TEST(TraceDirectLight, EveryPointAndSpotLightIsSampledAtEveryShadingPoint)
{
    // A narrow, bright spot and a weak point light over a diffuse plane. By
    // rough power the point light is the likelier pick, yet the spot gives
    // nearly all the light in its cone: picking one of them per sample would
    // leave that cone noisy for hundreds of passes. Lighting both at every
    // shading point leaves only the pixel jitter as noise.
    const float albedo = 0.5f, h = 2.f, width = 1.f;
    // At h = 2 the inner cone meets the plane at radius 0.281 and the outer cone at 0.425.
    const float inner = 8.f * float(M_PI) / 180.f, outer = 12.f * float(M_PI) / 180.f;
    Light spot;
    spot.type = LightType::Spot;
    spot.transform = translation(0, 0, h);
    spot.power = {100.f, 100.f, 100.f};
    spot.innerAngle = inner;
    spot.outerAngle = outer;
    Light point;
    point.type = LightType::Point;
    point.transform = translation(0.3f, 0, h);
    point.power = {3.f, 3.f, 3.f};
    // The expected value is the sum of both lights' closed forms: the spot with its smoothstep
    // falloff and the point light unattenuated.
    auto expected = [&](float x, float y) {
        const float rs2 = x * x + y * y + h * h, cosAxis = h / std::sqrt(rs2);
        const float t =
            std::clamp((cosAxis - std::cos(outer)) / (std::cos(inner) - std::cos(outer)), 0.f, 1.f);
        const float rp2 = (x - 0.3f) * (x - 0.3f) + y * y + h * h;
        return albedo / float(M_PI) *
               (100.f * cosAxis / rs2 * t * t * (3 - 2 * t) + 3.f * (h / std::sqrt(rp2)) / rp2);
    };
    PathTracer tracer;
    const auto scene = snapshot({instance(1, quad(100.f), material({{0x100, s(albedo)}}))}, {spot, point},
                                orthoDown(5, width));
    RenderSettings settings;
    settings.quickFirstPass = false;  // it picks one light
    // Only 16 passes: a 2% tolerance can hold this early only if the noise comes from pixel jitter
    // alone.
    const auto image = render(tracer, scene, 16, kSize, settings);
    // Pixels well inside the spot's inner cone and well outside its outer
    // one, where the closed form barely changes across a pixel.
    int checked = 0;
    for (int py = 0; py < kSize; py += 3)
        for (int px = 0; px < kSize; px += 3) {
            // Stepping by 3 visits 11 x 11 pixels.
            const float x = worldX(px, width), y = worldY(py, width), r = std::sqrt(x * x + y * y);
            // The skipped ring runs from radius 0.197 (0.7 times the inner radius) to 0.553 (1.3
            // times the outer radius). What remains is the inner cone and the image corners, which
            // reach r = 0.68.
            if (r > 0.7f * h * std::tan(inner) && r < 1.3f * h * std::tan(outer)) continue;
            const float e = expected(x, y);
            EXPECT_NEAR(channel(image, kSize, px, py, 1), e, 0.02f * e) << px << "," << py;
            ++checked;
        }
    // This guards against the ring skip leaving too few pixels to prove anything.
    EXPECT_GT(checked, 20);
}

TEST(TraceDirectLight, TooManyPointLightsToLightEachStillAddUp)
{
    // Past the cap one light is picked per shading point: the picks must
    // still be weighted so the image mean matches the sum of all lights.
    constexpr int kLights = 12;
    // The test must outnumber the cap so that the one-light-per-point path really runs, even if
    // the cap is raised.
    static_assert(kLights > int(SceneLights::kMaxDeltaLightsLitEach));
    const float albedo = 0.5f, h = 1.5f, width = 2.f;
    std::vector<Light> lights;
    for (int i = 0; i < kLights; ++i) {
        Light point;
        point.type = LightType::Point;
        // The lights sit evenly around the unit circle at height h. Their powers cycle through 1
        // to 4, so a pick weighted by the wrong probability would shift the mean.
        const float a = 2.f * float(M_PI) * float(i) / kLights;
        point.transform = translation(std::cos(a), std::sin(a), h);
        const float power = 1.f + float(i % 4);
        point.power = {power, power, power};
        lights.push_back(point);
    }
    PathTracer tracer;
    const auto scene =
        snapshot({instance(1, quad(100.f), material({{0x100, s(albedo)}}))}, lights, orthoDown(5, width));
    const auto image = render(tracer, scene, 64);
    double mean = 0, expected = 0;
    for (int py = 0; py < kSize; ++py)
        for (int px = 0; px < kSize; ++px) {
            mean += channel(image, kSize, px, py, 1);
            const float x = worldX(px, width), y = worldY(py, width);
            for (const Light& light : lights) {
                // Indices 3 and 7 are the x and y translation in the row-major layout that frameAt
                // and translation fill.
                const float dx = light.transform[3] - x, dy = light.transform[7] - y;
                const float r2 = dx * dx + dy * dy + h * h;
                // Totals over the whole image are compared, not single pixels. The random pick per
                // point is noisy in each pixel, but the sum of those estimates should still equal
                // the sum over all lights.
                expected += albedo / M_PI * light.power[1] * (h / std::sqrt(r2)) / r2;
            }
        }
    EXPECT_NEAR(mean, expected, 0.02 * expected);
}

TEST(TraceDirectLight, TransparentOccluderPassesItsShareOfLight)
{
    Light point;
    point.type = LightType::Point;
    point.transform = translation(0, 0, 2);
    point.power = {10.f, 10.f, 10.f};
    PathTracer tracer;
    const auto plane = instance(1, quad(100.f), material({{0x100, s(0.5f)}}));
    // A black, 70% transparent sheet between the plane and both the light
    // and the camera.
    auto sheet = instance(2, quad(100.f), material({{0x100, s(0)}, {0x125, s(0.7f)}}), translation(0, 0, 1));
    const auto scene = snapshot({plane, sheet}, {point}, orthoDown(5, 0.5f));
    const auto image = render(tracer, scene, 256, 8);
    // The plane point under the light is 2 away and faces it, so the radiance is 0.5 / pi * 10 / 4
    // = 0.398. With 0.7 passed on each of the two crossings, 0.195 is expected.
    const float unshadowed = 0.5f / float(M_PI) * 10.f / 4.f;
    // Light passes the sheet once on the way down, the view once on the way up.
    EXPECT_NEAR(channel(image, 8, 4, 4, 0), unshadowed * 0.7f * 0.7f, 0.03f * unshadowed);
}

TEST(TraceEmission, EmissiveQuadShowsItsRadianceOnTheEmittingSides)
{
    Camera fromBelow = orthoDown(5, 2);
    // The camera sits at z = -5 with its z axis along world -Z. Since the camera looks along its
    // own -Z, it looks up at the quad's back. Flipping x as well keeps the frame right-handed
    // (determinant +1).
    fromBelow.cameraToWorld = {-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, -5, 0, 0, 0, 1};
    struct Case {
        const char* name;
        uint32_t mode;
        Camera camera;
        float factor;
    };
    // The mode value is written into the material as a scalar. The factor is what each view should
    // see: the full radiance, or nothing from behind a single-sided emitter.
    const Case cases[] = {
        {"single sided, front", 1, orthoDown(5, 2), 1.f},
        {"single sided, back", 1, fromBelow, 0.f},
        {"double sided, back", 2, fromBelow, 1.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PathTracer tracer;
        const auto mat = material(
            {{0x100, s(0)}, {0x122, rgb(2.f, 1.f, 0.5f)}, {0x132, s(1.5f)}, {0x124, s(float(c.mode))}});
        const auto image = render(tracer, snapshot({instance(1, quad(10.f), mat)}, {}, c.camera), 2, 8);
        // Expected values are colour times weight: 2 x 1.5 = 3, 1 x 1.5 = 1.5 and 0.5 x 1.5 =
        // 0.75. The emitter is seen directly, so a 1e-4 tolerance holds after just 2 passes.
        EXPECT_NEAR(channel(image, 8, 3, 5, 0), 3.f * c.factor, 1e-4f);
        EXPECT_NEAR(channel(image, 8, 3, 5, 1), 1.5f * c.factor, 1e-4f);
        EXPECT_NEAR(channel(image, 8, 3, 5, 2), 0.75f * c.factor, 1e-4f);
    }
}

TEST(TraceEmission, EmissiveQuadLightsAPlaneAsSolidAngleSays)
{
    // A 0.2 x 0.2 emitter of radiance 5 facing down at height 1 over a white
    // plane: irradiance ~ L A cos cos / r^2 at the point below it.
    PathTracer tracer;
    // This is a 180 degree turn about x (y and z negated) raised to z = 1, so the quad's normal
    // points down.
    const Matrix facingDown = {1, 0, 0, 0, 0, -1, 0, 0, 0, 0, -1, 1, 0, 0, 0, 1};
    const auto lamp =
        instance(2, quad(0.2f), material({{0x100, s(0)}, {0x122, s(5)}, {0x132, s(1)}}), facingDown);
    const auto plane = instance(1, quad(100.f), material({{0x100, s(1)}}));
    RenderSettings settings;
    // One bounce only: the plane sees the lamp directly, and light bouncing between the plane and
    // the lamp is left out, as in the closed form.
    settings.maxRecursion = 1;
    // The camera at height 0.5 looks at a 1 cm patch straight below the lamp, so the distance r =
    // 1 and both cosines are 1 across the patch.
    const auto image = render(tracer, snapshot({plane, lamp}, {}, orthoDown(0.5f, 0.01f)), 512, 4, settings);
    // The irradiance is 5 x 0.04 / 1 = 0.2, and over pi the radiance is 0.0637.
    const float expected = 1.f / float(M_PI) * 5.f * 0.04f / 1.f;  // to well under 1%
    EXPECT_NEAR(channel(image, 4, 1, 1, 0), expected, 0.03f * expected);
}

// Values any caller may set (a user typing in an editor, say): each renders
// as the value of its parameter's range nearest to it, NaN as the
// parameter's default, and never gives a negative or undefined pixel.
TEST(TraceMaterialRanges, OutOfRangeValuesRenderAsTheirClampedValues)
{
    constexpr float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Every layer partly on, so that each parameter shows.
    const Params base = {
        {0x100, rgb(.8f, .5f, .3f)},
        {0x101, s(.7f)},
        {0x102, s(.3f)},
        {0x104, rgb(.9f, .8f, .9f)},
        {0x105, s(.4f)},
        {0x106, s(.3f)},
        {0x107, s(.3f)},
        {0x108, s(.1f)},
        {0x10A, s(1.5f)},
        {0x10D, rgb(.9f, .9f, 1.f)},
        {0x10E, s(.3f)},
        {0x10F, s(.2f)},
        {0x110, s(1.4f)},
        {0x113, rgb(.5f, .7f, .9f)},
        {0x114, s(.5f)},
        {0x116, rgb(1.f, .9f, .8f)},
        {0x117, s(.3f)},
        {0x118, s(.1f)},
        {0x11A, s(1.5f)},
        {0x11D, rgb(.9f, .9f, .9f)},
        {0x11F, rgb(1.f, 1.f, 1.f)},
        {0x120, s(.5f)},
        {0x121, s(.3f)},
        {0x122, rgb(1.f, .5f, .2f)},
        {0x132, s(.2f)},
        {0x125, s(.2f)},
    };
    // These two are marker values compared only by equality. unset makes `with` leave the
    // parameter out, so the reference uses its default. anyFinite skips the image comparison.
    const std::array<float, 4> unset = s(-1234.f);  // the parameter left out: its default
    const std::array<float, 4> anyFinite = s(-4321.f);
    struct Case {
        const char* name;
        uint32_t id;
        std::array<float, 4> value, clamped;
        // Extra parameters added to both the tested material and its reference. The two metalness
        // cases use this to add one.
        Params also = {};
    };
    const Case cases[] = {
        {"diffuse weight -3", 0x101, s(-3), s(0)},
        {"diffuse weight -inf", 0x101, s(-inf), s(0)},
        {"diffuse weight NaN", 0x101, s(nan), unset},
        {"diffuse colour below 0 and above 1", 0x100, rgb(-1, 2, .5f), rgb(0, 1, .5f)},
        {"diffuse roughness inf", 0x102, s(inf), s(1)},
        {"transparency 7", 0x125, s(7), s(1)},
        {"transparency inf", 0x125, s(inf), s(1)},
        {"transparency -2", 0x125, s(-2), s(0)},
        {"reflection colour NaN, inf, -inf", 0x104, rgb(nan, inf, -inf), rgb(1, 1, 0)},
        {"reflection weight 5", 0x105, s(5), s(1)},
        {"reflection roughness 4", 0x106, s(4), s(1)},
        {"anisotropy -7", 0x107, s(-7), s(-1)},
        {"anisotropy rotation NaN", 0x108, s(nan), unset},
        {"reflection IOR 0.2", 0x10A, s(.2f), s(1)},
        {"reflection IOR inf", 0x10A, s(inf), s(10)},
        {"metalness 3", 0x10A, s(3), s(1), {{0x109, s(2)}}},
        {"metalness -inf", 0x10A, s(-inf), s(0), {{0x109, s(2)}}},
        {"reflection mode NaN", 0x109, s(nan), unset},
        {"refraction weight -inf", 0x10E, s(-inf), s(0)},
        {"refraction IOR -2", 0x110, s(-2), s(1)},
        {"thin surface NaN", 0x112, s(nan), unset},
        {"absorption colour -1 and 3", 0x113, rgb(-1, 3, .5f), rgb(0, 1, .5f)},
        {"absorption distance -5", 0x114, s(-5), s(0)},
        {"coating weight 9", 0x117, s(9), s(1)},
        {"coating IOR NaN", 0x11A, s(nan), unset},
        {"coating transmission colour 8", 0x11D, s(8), s(1)},
        {"sheen weight -1", 0x121, s(-1), s(0)},
        {"sheen colour inf", 0x11F, s(inf), s(1)},
        {"emission colour -2, NaN", 0x122, rgb(-2, nan, 1), rgb(0, 1, 1)},
        {"emission weight -4", 0x132, s(-4), s(0)},
        {"emission weight NaN", 0x132, s(nan), unset},
        {"emission weight inf", 0x132, s(inf), anyFinite},
    };

    Light lamp;
    lamp.type = LightType::Point;
    lamp.transform = translation(1.f, .5f, 3.f);
    lamp.power = {6.f, 6.f, 6.f};
    // A floor and a raised unit box carrying the tested material, lit by a point lamp and a dim
    // environment.
    const auto scene = [&](Params params) {
        return snapshot({instance(1, quad(4.f), material({{0x100, s(.5f)}})),
                         instance(2, box(1.f, 1.f, 1.f), material(params), translation(0, 0, .6f))},
                        {lamp, whiteEnvironment(.3f)}, orthoDown(5, 2.5f));
    };
    // Copies the base set without the tested id, appends the extras, then appends the value unless
    // it is the unset marker.
    const auto with = [&](uint32_t id, const std::array<float, 4>& value, const Params& also) {
        Params params;
        for (const auto& entry : base)
            if (entry.first != id) params.push_back(entry);
        params.insert(params.end(), also.begin(), also.end());
        if (value != unset) params.push_back({id, value});
        return params;
    };
    // Few passes are enough: the two images must match exactly, not converge.
    constexpr int size = 16, passes = 4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PathTracer tracer;
        const auto image = render(tracer, scene(with(c.id, c.value, c.also)), passes, size);
        // A NaN fails both comparisons, so a NaN pixel also makes this false.
        const bool sane =
            std::all_of(image.begin(), image.end(), [](float v) { return v >= 0.f && v < inf; });
        EXPECT_TRUE(sane);
        if (c.clamped == anyFinite) continue;
        // A separate tracer renders the reference, so both images start from the same state. They
        // are compared with ==, so even the smallest difference fails.
        PathTracer reference;
        EXPECT_TRUE(image == render(reference, scene(with(c.id, c.clamped, c.also)), passes, size))
            << "differs from the clamped value's image";
    }
}

TEST(TraceTexture, CheckerLandsWhereItsUvsSay)
{
    // 8x8 8-bit image, stored top row first: top-left quadrant red,
    // top-right green, bottom-left blue, bottom-right grey 128 (sRGB, so
    // 0.216 linear).
    auto image = std::make_shared<Image>();
    image->width = image->height = 8;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            std::array<uint8_t, 4> t{128, 128, 128, 255};
            if (y < 4 && x < 4) t = {255, 0, 0, 255};
            if (y < 4 && x >= 4) t = {0, 255, 0, 255};
            if (y >= 4 && x < 4) t = {0, 0, 255, 255};
            image->bytes.insert(image->bytes.end(), t.begin(), t.end());
        }
    auto mat = std::make_shared<Material>();
    mat->parameters[0x100].value = s(0);
    mat->parameters[0x122].texture = image;
    mat->parameters[0x132].value = s(1);
    // The weight reads a scalar 8-bit image linearly: 128 is 0.502, not
    // sRGB-decoded.
    auto half = constantByteImage(128, 230, 230, 2, 2);
    mat->parameters[0x132].texture = half;
    PathTracer tracer;
    // The 2 m quad fills the 2 m view, so each of the 8 x 8 texels lands on one of the 8 x 8
    // pixels.
    const auto out = render(tracer, snapshot({instance(1, quad(2.f), mat)}, {}, orthoDown(5, 2)), 1, 8);
    auto px = [&](int x, int y) {
        return Vec3(channel(out, 8, x, y, 0), channel(out, 8, x, y, 1), channel(out, 8, x, y, 2));
    };
    const float weight = 128 / 255.f;
    // sRGB 128 decodes to 0.21586 linear. Times the weight of 0.502, that gives 0.1084.
    const float grey = weight * 0.21586f;
    const std::tuple<int, int, Vec3> expected[] = {
        {1, 1, {weight, 0, 0}}, {6, 1, {0, weight, 0}}, {1, 6, {0, 0, weight}}, {6, 6, {grey, grey, grey}}};
    for (const auto& [x, y, colour] : expected)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(px(x, y)[c], colour[c], 2e-3f) << x << "," << y << " channel " << c;
}

TEST(TraceConvergence, NoiseFallsAtLeastAsOneOverSquareRootOfPasses)
{
    // A diffuse plane under a white sky: independent numbers give the
    // Monte Carlo rate (16 times the passes, a quarter of the error); the
    // low-discrepancy points must do at least as well.
    auto rmsError = [](SampleSequence sequence, int passes) {
        PathTracer tracer;
        RenderSettings settings;
        settings.sequence = sequence;
        settings.quickFirstPass = false;  // a noisier first pass would skew the rate
        const auto scene = snapshot({instance(1, quad(1000.f), material({{0x100, s(0.5f)}}))},
                                    {whiteEnvironment()}, orthoDown(5, 2));
        const auto image = render(tracer, scene, passes, 32, settings);
        double e = 0;
        // Only the red channel is measured. A diffuse plane of albedo 0.5 under unit white light
        // converges to 0.5.
        for (size_t i = 0; i < image.size(); i += 4) e += (image[i] - 0.5) * (image[i] - 0.5);
        return std::sqrt(e / double(image.size() / 4));
    };
    const double few = rmsError(SampleSequence::Independent, 4),
                 many = rmsError(SampleSequence::Independent, 64);
    EXPECT_GT(few, 0.0);
    // 64 / 4 = 16 times the passes should shrink the error by sqrt(16) = 4. The margin of 1.2
    // absorbs the randomness of the estimate.
    EXPECT_NEAR(few / many, 4.0, 1.2);
    const double fewLd = rmsError(SampleSequence::LowDiscrepancy, 4),
                 manyLd = rmsError(SampleSequence::LowDiscrepancy, 64);
    EXPECT_GT(fewLd, 0.0);
    // The low-discrepancy sequence must drop at least as fast, with a ratio above 2.8, and end up
    // with less error than independent numbers.
    EXPECT_GT(fewLd / manyLd, 4.0 - 1.2);
    EXPECT_LT(manyLd, many);
}

TEST(TraceDeterminism, ThreadedRendersOfTheSameSceneGiveBitIdenticalSums)
{
    Light point;
    point.type = LightType::Point;
    point.transform = translation(1, 2, 3);
    point.power = {5.f, 4.f, 3.f};
    Light sky;
    sky.type = LightType::Sky;
    sky.transform = identity();
    sky.direction = {0.3f, 0.8f, 0.2f};
    Camera camera;
    camera.cameraToWorld = translation(0, 0, 6);
    auto scene = snapshot(
        {instance(1, sphere(1.f, 16, 32), material({{0x105, s(1)}, {0x106, s(0.3f)}})),
         instance(2, box(1, 1, 1), material({{0x10E, s(1)}, {0x10F, s(0.2f)}}), translation(1.5f, 0, 0)),
         instance(3, quad(20.f), nullptr, translation(0, 0, -1))},
        {point, sky}, camera);
    auto sums = [&] {
        PathTracer tracer;
        Accumulation acc;
        acc.width = acc.height = 32;
        // Three passes with default settings on a fresh tracer. Calling this twice gives two fully
        // independent renders.
        for (int i = 0; i < 3; ++i) tracer.renderPass(scene, {}, acc);
        return acc.sum;
    };
    const auto first = sums(), second = sums();
    ASSERT_EQ(first.size(), second.size());
    // Compared byte for byte, so even differences from the order of floating-point additions
    // across threads show up.
    EXPECT_EQ(0, std::memcmp(first.data(), second.data(), first.size() * sizeof(float)));
    double total = 0;
    for (float v : first) total += v;
    EXPECT_TRUE(std::isfinite(total));
    // Alpha alone would sum to 32 x 32 x 3 over three passes if each pass adds 1, so exceeding
    // that requires colour.
    EXPECT_GT(total, 32 * 32 * 3);  // lit, not just the alpha channel
}

TEST(TraceDeterminism, PreviewPassesAreTheFullPasses)
{
    // The add-in always asks for previews: they must not bias the image.
    const auto scene = roomLitInside(0.8f, 0, 0, 0.5f);
    RenderSettings preview;
    preview.preview = true;
    PathTracer tracer;
    // Both renders use the same tracer, and their bytes must match with and without the preview
    // flag.
    const auto full = render(tracer, scene, 2, 16), previewed = render(tracer, scene, 2, 16, preview);
    EXPECT_EQ(0, std::memcmp(full.data(), previewed.data(), full.size() * sizeof(float)));
}

TEST(TraceResolve, AveragesPassesThroughSrgbAndClamps)
{
    Accumulation acc;
    acc.width = 2;
    acc.height = 1;
    acc.passes = 2;
    // Each pixel's sum is divided by the weight of 2. The first pixel becomes (0, 0.214, 2, 1) and
    // the second (-0.5, 1, NaN, 1).
    acc.weight = 2.0;
    acc.sum = {0.f, 0.428f, 4.f, 2.f, -1.f, 2.f, std::nanf(""), 2.f};
    std::vector<float> out(8);
    PathTracer::resolve(acc, out.data());
    EXPECT_FLOAT_EQ(out[0], 0.f);
    EXPECT_NEAR(out[1], 0.5f, 2e-3f);  // 0.214 linear is sRGB 0.5
    // Linear 2 is clamped to 1 after encoding.
    EXPECT_FLOAT_EQ(out[2], 1.f);
    EXPECT_FLOAT_EQ(out[3], 1.f);
    // A negative value clamps to 0, and the NaN below also resolves to 0.
    EXPECT_FLOAT_EQ(out[4], 0.f);
    EXPECT_FLOAT_EQ(out[5], 1.f);
    EXPECT_FLOAT_EQ(out[6], 0.f);
    EXPECT_FLOAT_EQ(out[7], 1.f);
}

}  // namespace
