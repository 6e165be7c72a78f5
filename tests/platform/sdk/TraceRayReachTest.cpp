// Every ray of an ordinary scene starts where the tracer expects rays to
// start: none is refused, whatever the lights, the finish, the view, the
// model's size and where it lies. A row for every light with every finish
// (and three balls under a sun and a point light), each rendered at every
// size, in both places and from every view; and a tilted plane whose own
// bounds and offsets set how far rays reach.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <exception>
#include <string>
#include <vector>

#include "TraceFixtures.h"
#include "platform/sdk/src/trace/PassContext.h"
#include "platform/sdk/src/trace/RayQueries.h"

namespace {

using namespace tracetest;

enum class Lighting {
    Directional,
    DefaultLights,
    Point,
    Spot,
    SkyWithSun,
    EnvironmentImage,
    EmissiveSurface
};
enum class Finish { Matte, PolishedMetal, BrushedMetal, Glass };
// Inside the model's bounds, just outside them, about 14 sizes away, and
// from as far with an orthographic camera.
enum class View { Inside, Close, Far, Orthographic };

constexpr int kImageSize = 32;

const char* name(Lighting l)
{
    constexpr const char* names[] = {"Directional", "DefaultLights",    "Point",          "Spot",
                                     "SkyWithSun",  "EnvironmentImage", "EmissiveSurface"};
    return names[int(l)];
}
const char* name(Finish f)
{
    constexpr const char* names[] = {"Matte", "PolishedMetal", "BrushedMetal", "Glass"};
    return names[int(f)];
}
const char* name(View v)
{
    constexpr const char* names[] = {"Inside", "Close", "Far", "Orthographic"};
    return names[int(v)];
}

struct Size {
    float metres;
    const char* name;
};
constexpr Size kSizes[] = {{1e-9f, "1nm"}, {1e-7f, "100nm"}, {1e-3f, "1mm"},
                           {2.f, "2m"},    {1e3f, "1km"},    {1e8f, "100000km"}};

// The model, the lights and the finish; the test renders it at every size,
// in both places and from each view.
struct Row {
    std::vector<Lighting> lights;
    Finish finish;
    // The model: a floor with a block on it, all of the finish; or the
    // floor (matte) with three balls: gold, glass and green plastic.
    bool threeBalls = false;
};

struct Placement {
    Size size;
    float offset;  // metres along x, y and z
    View view;
};

std::string rowName(const ::testing::TestParamInfo<Row>& info)
{
    const Row& row = info.param;
    std::string text;
    for (Lighting l : row.lights) text += name(l);
    return text + "_" + (row.threeBalls ? "ThreeBalls" : name(row.finish));
}

std::string placementName(const Placement& p)
{
    return std::string(p.size.name) + (p.offset > 0.f ? " 1 km off" : " at the origin") + ", seen from " +
           name(p.view);
}

std::vector<Row> rows()
{
    std::vector<Row> out;
    for (int l = 0; l < 7; ++l)
        for (int f = 0; f < 4; ++f) out.push_back({{Lighting(l)}, Finish(f)});
    // A floor with three balls a tenth of its width under a sun and a point
    // light.
    out.push_back({{Lighting::Directional, Lighting::Point}, Finish::Matte, true});
    return out;
}

MaterialPtr finish(Finish f)
{
    switch (f) {
    case Finish::Matte: return material({{0x100, s(0.6f)}});
    case Finish::PolishedMetal:
    case Finish::BrushedMetal:
        return material({{0x100, rgb(0.9f, 0.88f, 0.85f)},
                         {0x101, s(0)},
                         {0x105, s(1)},
                         {0x106, s(f == Finish::PolishedMetal ? 0.f : 0.4f)},
                         {0x109, s(2)},
                         {0x10A, s(1)}});
    case Finish::Glass: return material({{0x101, s(0)}, {0x10E, s(1)}, {0x110, s(1.5f)}});
    }
    return nullptr;
}

// Object-to-world with local axes x, y, z (columns) at `at`.
Matrix frameAt(const Vec3& x, const Vec3& y, const Vec3& z, const Vec3& at)
{
    return {x.x, y.x, z.x, at.x, x.y, y.y, z.y, at.y, x.z, y.z, z.z, at.z, 0, 0, 0, 1};
}

// A frame whose z axis is `n` (unit).
Matrix alongZ(const Vec3& n, const Vec3& at = Vec3(0.f))
{
    const Frame f = Frame::fromNormal(n);
    return frameAt(f.t, f.b, f.n, at);
}

// The world has +Z up; the model's floor is the z = 0 plane, `size` wide.
SceneSnapshot scene(const Row& row, const Placement& placement)
{
    const float size = placement.size.metres;
    const Vec3 at(placement.offset);
    auto placed = [&](float x, float y, float z) {
        return translation(at.x + x * size, at.y + y * size, at.z + z * size);
    };
    std::vector<Instance> instances;
    if (row.threeBalls) {
        instances.push_back(instance(1, quad(size), material({{0x100, s(0.5f)}}), placed(0, 0, 0)));
        const MaterialPtr balls[] = {
            material({{0x100, rgb(1.f, 0.78f, 0.34f)},
                      {0x101, s(0)},
                      {0x105, s(1)},
                      {0x106, s(0.2f)},
                      {0x109, s(2)},
                      {0x10A, s(1)}}),
            finish(Finish::Glass),
            material({{0x100, rgb(0.1f, 0.6f, 0.2f)}, {0x105, s(1)}, {0x106, s(0.1f)}, {0x10A, s(1.5f)}})};
        for (int i = 0; i < 3; ++i)
            instances.push_back(instance(uint64_t(2 + i), sphere(0.05f * size, 12, 24), balls[i],
                                         placed(0.15f * float(i - 1), 0.f, 0.05f)));
    } else {
        instances.push_back(instance(1, quad(size), finish(row.finish), placed(0, 0, 0)));
        instances.push_back(instance(2, box(0.2f * size, 0.2f * size, 0.2f * size), finish(row.finish),
                                     placed(0.1f, 0.05f, 0.1f)));
    }

    const Vec3 target = at + Vec3(0.f, 0.f, 0.1f * size);
    Vec3 eye;
    Camera camera;
    switch (placement.view) {
    case View::Inside: eye = at + Vec3(-0.35f, -0.3f, 0.08f) * size; break;
    case View::Close: eye = at + Vec3(0.f, -0.3f, 0.25f) * size; break;
    case View::Far:
        eye = at + Vec3(2.f, -12.f, 7.f) * size;
        camera.focalLength = 0.15f;
        break;
    case View::Orthographic:
        eye = at + Vec3(2.f, -12.f, 7.f) * size;
        camera.perspective = false;
        camera.orthoWidth = camera.orthoHeight = 1.5f * size;
        break;
    }
    const Vec3 back = normalize(eye - target);
    const Vec3 right = normalize(cross(Vec3(0.f, 0.f, 1.f), back));
    const Vec3 up = cross(back, right);
    camera.cameraToWorld = frameAt(right, up, back, eye);
    camera.nearPlane = 0.f;

    std::vector<Light> lights;
    for (Lighting lighting : row.lights) {
        Light light;
        switch (lighting) {
        case Lighting::Directional:
            light.type = LightType::Directional;
            light.transform = alongZ(normalize(Vec3(-0.4f, -0.5f, 0.77f)));
            light.power = {3.f, 3.f, 3.f};
            lights.push_back(light);
            break;
        case Lighting::DefaultLights:
            // As host/DefaultLighting.cpp sets them from the view: a key light
            // from above left behind the camera and a fill from the right.
            light.type = LightType::Directional;
            light.transform = alongZ(normalize(back * 1.f + up * 0.9f - right * 0.7f));
            light.power = {2.6f, 2.6f, 2.6f};
            lights.push_back(light);
            light.transform = alongZ(normalize(back * 0.8f + up * 0.1f + right * 1.f));
            light.power = {0.9f, 0.9f, 0.9f};
            lights.push_back(light);
            break;
        case Lighting::Point:
            light.type = LightType::Point;
            light.transform = placed(0.3f, -0.2f, 0.6f);
            light.power = {size * size, size * size, size * size};
            lights.push_back(light);
            break;
        case Lighting::Spot: {
            light.type = LightType::Spot;
            const Vec3 position = at + Vec3(-0.3f, -0.3f, 0.7f) * size;
            // Spots shine along their -Z.
            light.transform = alongZ(normalize(position - target), position);
            light.power = {size * size, size * size, size * size};
            light.innerAngle = 0.4f;
            light.outerAngle = 0.6f;
            lights.push_back(light);
            break;
        }
        case Lighting::SkyWithSun:
            // The sky's zenith is its frame's y axis: here world +Z.
            light.type = LightType::Sky;
            light.transform = frameAt(Vec3(1, 0, 0), Vec3(0, 0, 1), Vec3(0, -1, 0), Vec3(0.f));
            light.direction = {-0.4f, -0.5f, 0.77f};
            lights.push_back(light);
            break;
        case Lighting::EnvironmentImage:
            light = whiteEnvironment(0.8f);
            light.image = constantImage(0.8f, 0.8f, 0.9f, 4, 2);
            lights.push_back(light);
            break;
        case Lighting::EmissiveSurface:
            // A glowing panel over the model, facing down.
            instances.push_back(instance(
                10, quad(0.3f * size), material({{0x100, s(0)}, {0x122, s(5)}, {0x132, s(1)}}),
                frameAt(Vec3(1, 0, 0), Vec3(0, -1, 0), Vec3(0, 0, -1), at + Vec3(0.1f, 0.f, 0.6f) * size)));
            break;
        }
    }
    return snapshot(std::move(instances), std::move(lights), camera);
}

class TraceRayReach : public ::testing::TestWithParam<Row> {};

TEST_P(TraceRayReach, EveryRayOfAnOrdinarySceneIsTraced)
{
    std::vector<std::string> failures;
    for (const Size& size : kSizes)
        for (const float offset : {0.f, 1000.f})
            for (const View view : {View::Inside, View::Close, View::Far, View::Orthographic}) {
                const Placement placement{size, offset, view};
                const SceneSnapshot snapshot = scene(GetParam(), placement);
                PathTracer tracer;
                Accumulation accumulation;
                accumulation.width = accumulation.height = kImageSize;
                std::string failure;
                // The first pass is quick and traces no light paths; the second does.
                for (int pass = 0; pass < 2 && failure.empty(); ++pass) {
                    try {
                        tracer.renderPass(snapshot, RenderSettings{}, accumulation);
                        if (const uint64_t refused = tracer.lastPassStatistics().raysRefused)
                            failure = std::to_string(refused) + " rays refused";
                    } catch (const std::exception& e) {
                        failure = e.what();
                    }
                }
                std::vector<float> image(4 * size_t(kImageSize) * kImageSize);
                PathTracer::average(accumulation, image.data());
                for (float v : image)
                    if (failure.empty() && !std::isfinite(v)) failure = "a pixel not finite";
                if (!failure.empty()) failures.push_back(placementName(placement) + ": " + failure);
            }
    std::string list;
    for (const std::string& f : failures) list += "\n  " + f;
    EXPECT_TRUE(failures.empty()) << failures.size() << " of 48 failed:" << list;
}

INSTANTIATE_TEST_SUITE_P(OrdinaryScenes, TraceRayReach, ::testing::ValuesIn(rows()), rowName);

// Scenes where the surfaces set the reach: a 20 m plane tilted 45 degrees,
// lit only by an environment image, and seen from in front of it, nearer the
// origin than its far edge. Neither the eye nor a light reaches as far as
// the rays that leave the plane, offset by its rounding times the user's
// ray epsilon.
struct SurfaceRow {
    Finish finish;
    float offset;  // metres along x, y and z
    float rayEpsilon;
};

std::string surfaceRowName(const ::testing::TestParamInfo<SurfaceRow>& info)
{
    const SurfaceRow& row = info.param;
    const std::string where = row.offset == 0.f      ? "AtTheOrigin"
                              : row.offset == 1000.f ? "1kmOff"
                                                     : std::to_string(int(row.offset / 1000.f)) + "kmOff";
    return std::string(name(row.finish)) + "_" + where + (row.rayEpsilon > 1.f ? "_LargeRayEpsilon" : "");
}

std::vector<SurfaceRow> surfaceRows()
{
    std::vector<SurfaceRow> out;
    for (const Finish finish : {Finish::Matte, Finish::PolishedMetal})
        for (const float offset : {0.f, 1000.f, 1e5f})
            for (const float epsilon : {RayOffsets::kDefaultEpsilon, 1000.f})
                out.push_back({finish, offset, epsilon});
    return out;
}

class TraceSurfaceRayReach : public ::testing::TestWithParam<SurfaceRow> {};

TEST_P(TraceSurfaceRayReach, EveryRayOffATiltedPlaneIsTraced)
{
    constexpr int kSize = 48;
    const SurfaceRow& row = GetParam();
    const Vec3 at(row.offset);
    const float c = std::sqrt(0.5f);
    const Vec3 x(1.f, 0.f, 0.f), y(0.f, c, c), z(0.f, -c, c);
    std::vector<Instance> instances;
    instances.push_back(instance(1, quad(20.f), finish(row.finish), frameAt(x, y, z, at)));
    Camera camera;
    camera.cameraToWorld = frameAt(x, y, z, at + z * 5.f);
    Light environment = whiteEnvironment(0.8f);
    environment.image = constantImage(0.8f, 0.8f, 0.9f, 4, 2);
    const SceneSnapshot snapshot = tracetest::snapshot(std::move(instances), {environment}, camera);

    RenderSettings settings;
    settings.rayEpsilon = row.rayEpsilon;
    PathTracer tracer;
    Accumulation accumulation;
    accumulation.width = accumulation.height = kSize;
    // The quick first pass and an ordinary one.
    for (int pass = 0; pass < 2; ++pass) {
        tracer.renderPass(snapshot, settings, accumulation);
        const uint64_t refused = tracer.lastPassStatistics().raysRefused;
        EXPECT_EQ(0u, refused) << refused << " rays refused in pass " << pass + 1 << " of " << kSize << " x "
                               << kSize << " pixels";
    }
    std::vector<float> image(4 * size_t(kSize) * kSize);
    PathTracer::average(accumulation, image.data());
    for (float v : image) ASSERT_TRUE(std::isfinite(v));
    EXPECT_GT(image[4 * (kSize / 2 * kSize + kSize / 2)], 0.1f) << "the plane is lit";
}

INSTANTIATE_TEST_SUITE_P(TiltedPlanes, TraceSurfaceRayReach, ::testing::ValuesIn(surfaceRows()),
                         surfaceRowName);

// A ray that would start beyond the pass's reach is not given to Embree: a
// closest-hit query finds nothing, a shadow query nothing in the way, and
// the pass counts both.
TEST(TraceRayRefusal, ARayBeyondTheReachIsAMissAndCounted)
{
    std::atomic<uint64_t> refused{0};
    PassContext context;
    context.rayReach = 1.f;
    context.raysRefused = &refused;
    RayQueries queries(context, nullptr);
    RTCRayHit rayHit;
    queries.intersect(rayHit, Vec3(2.f, 0.f, 0.f), Vec3(-1.f, 0.f, 0.f), 0.f, 10.f);
    EXPECT_EQ(RTC_INVALID_GEOMETRY_ID, rayHit.hit.geomID);
    EXPECT_EQ(1.f, queries.visibility({Vec3(0.f, 0.f, -3.f), Vec3(0.f, 0.f, 1.f), 5.f}));
    EXPECT_EQ(2u, refused.load());
    EXPECT_EQ(0u, queries.rays()) << "none traced";
}

}  // namespace
