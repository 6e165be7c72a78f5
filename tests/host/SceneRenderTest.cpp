// End to end: vlr_host renders small glTF scenes through the add-in in
// batch mode; the pictures are compared with what the scene predicts.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <tuple>

#include "HostTestSupport.h"

namespace host_test {
namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;
constexpr double kPi = 3.14159265358979323846;

// The pixel a world point on the camera's view (camera at eye looking down
// -Z) projects to, for a vertical opening of fovDegrees.
std::array<double, 2> project(const Vec3& point, const Vec3& eye, double fovDegrees)
{
    const double t = std::tan(fovDegrees * kPi / 360.0);
    const double depth = eye[2] - point[2];
    const double ndcX = (point[0] - eye[0]) / (depth * t * kWidth / kHeight);
    const double ndcY = (point[1] - eye[1]) / (depth * t);
    return {(ndcX + 1.0) / 2.0 * kWidth, (1.0 - ndcY) / 2.0 * kHeight};
}

class SceneRenderTest : public ::testing::Test {
protected:
    // Writes the model, renders it and reads the picture.
    Picture render(GltfBuilder& builder, unsigned iterations = 6, std::vector<std::string> extra = {},
                   const std::string& model = "model.gltf")
    {
        builder.write(m_dir / model);
        std::vector<std::string> arguments = {
            "--profile",    (m_dir / "profile").string(),
            "--size",       std::to_string(kWidth) + "x" + std::to_string(kHeight),
            "--iterations", std::to_string(iterations),
            "--timeout",    "120",
            model,          "out.png"};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        // Embedded textures go to a temporary folder that must be gone after.
        const TemporaryDirectory temporary;
        m_run = runHost(arguments, m_dir.path(), {{"TMPDIR", temporary.path().string()}});
        EXPECT_EQ(m_run.exitCode, 0) << m_run.err;
        EXPECT_TRUE(listing(temporary.path()).empty());
        return readPicture(m_dir / "out.png");
    }

    TemporaryDirectory m_dir;
    RunResult m_run;
};

TEST_F(SceneRenderTest, BatchRunStopsAfterTheRequestedIterationsWithTheWindowSize)
{
    GltfBuilder builder;
    builder.node("part", -1, builder.quadMesh("quad", 0.5, builder.material("white", {0.8, 0.8, 0.8})));
    builder.camera({0.0, 0.0, 2.0}, 40.0);
    const Picture picture = render(builder, 7);
    EXPECT_EQ(picture.width, kWidth);
    EXPECT_EQ(picture.height, kHeight);
    // The passes in the saved image, as the renderer counted them.
    std::smatch iterations;
    ASSERT_TRUE(std::regex_search(m_run.out, iterations, std::regex(R"(, (\d+) iterations)"))) << m_run.out;
    EXPECT_EQ(iterations[1], "7");
}

// A part placed by a translated assembly, lit by a light behind the camera,
// covers exactly the pixels its outline projects to.
TEST_F(SceneRenderTest, PartInATranslatedAssemblyCoversItsProjectedOutline)
{
    GltfBuilder builder;
    const int assembly = builder.node("assembly", -1, -1, {0.1, -0.05, 0.0});
    const int subassembly = builder.node("subassembly", assembly, -1, {0.05, 0.1, -0.1});
    builder.node("plate", subassembly,
                 builder.quadMesh("plate", 0.6, builder.material("white", {0.9, 0.9, 0.9})),
                 {0.05, 0.05, 0.1});
    const Vec3 eye{0.0, 0.0, 2.0};
    builder.camera(eye, 40.0);
    builder.light("point", {0.0, 0.0, 3.0}, {0.0, 0.0, 0.0}, 4000.0);
    const Picture picture = render(builder);

    // The plate's centre ends up at (0.2, 0.1, 0), its side is 0.6.
    const auto topLeft = project({-0.1, 0.4, 0.0}, eye, 40.0);
    const auto bottomRight = project({0.5, -0.2, 0.0}, eye, 40.0);
    int wrong = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const double cx = x + 0.5, cy = y + 0.5;
            // Pixels the outline passes through may go either way.
            const double inside =
                std::min({cx - topLeft[0], bottomRight[0] - cx, cy - topLeft[1], bottomRight[1] - cy});
            if (std::abs(inside) < 1.0) continue;
            const bool lit = picture.luminance(x, y) > 20.0;
            if (lit != (inside > 0.0)) ++wrong;
        }
    EXPECT_EQ(wrong, 0);
}

TEST_F(SceneRenderTest, DifferentlyColouredPartsComeOutInTheirPlaces)
{
    GltfBuilder builder;
    const int red = builder.material("red", {0.8, 0.05, 0.05});
    const int green = builder.material("green", {0.05, 0.8, 0.05});
    const Vec3 eye{0.0, 0.0, 2.0};
    builder.node("left", builder.node("left assembly", -1, -1, {-0.3, 0.0, 0.0}),
                 builder.boxMesh("red box", {0.3, 0.3, 0.3}, red));
    builder.node("right", -1, builder.boxMesh("green box", {0.3, 0.3, 0.3}, green), {0.3, 0.0, 0.0});
    builder.camera(eye, 40.0);
    builder.light("directional", {0.0, 0.5, 3.0}, {0.0, 0.0, 0.0}, 2000.0);
    const Picture picture = render(builder);

    const auto left = project({-0.3, 0.0, 0.15}, eye, 40.0);
    const auto right = project({0.3, 0.0, 0.15}, eye, 40.0);
    const auto red_ = picture.at(int(left[0]), int(left[1]));
    const auto green_ = picture.at(int(right[0]), int(right[1]));
    EXPECT_GT(red_[0], 60);
    EXPECT_GT(red_[0], 3 * std::max(red_[1], red_[2]));
    EXPECT_GT(green_[1], 60);
    EXPECT_GT(green_[1], 3 * std::max(green_[0], green_[2]));
}

// The coloured boxes' scene grown to hundreds of metres, camera and all,
// renders as it does at its own size: the renderer's far plane follows the
// host's view.
class ScaledSceneTest : public SceneRenderTest, public ::testing::WithParamInterface<double> {};

TEST_P(ScaledSceneTest, LooksTheSameAtEveryScale)
{
    const double scale = GetParam();
    GltfBuilder builder;
    const int red = builder.material("red", {0.8, 0.05, 0.05});
    const int green = builder.material("green", {0.05, 0.8, 0.05});
    const int root = builder.node("scaled");
    builder.model().nodes[root].scale = {scale, scale, scale};
    builder.node("left", root, builder.boxMesh("red box", {0.3, 0.3, 0.3}, red), {-0.3, 0.0, 0.0});
    builder.node("right", root, builder.boxMesh("green box", {0.3, 0.3, 0.3}, green), {0.3, 0.0, 0.0});
    const Vec3 eye{0.0, 0.0, 2.0};
    builder.camera(eye, 40.0, root);
    builder.light("directional", {0.0, 0.5, 3.0}, {0.0, 0.0, 0.0}, 2000.0, 0.4, root);
    const Picture picture = render(builder);

    const auto left = project({-0.3, 0.0, 0.15}, eye, 40.0);
    const auto right = project({0.3, 0.0, 0.15}, eye, 40.0);
    const auto red_ = picture.at(int(left[0]), int(left[1]));
    const auto green_ = picture.at(int(right[0]), int(right[1]));
    EXPECT_GT(red_[0], 60);
    EXPECT_GT(red_[0], 3 * std::max(red_[1], red_[2]));
    EXPECT_GT(green_[1], 60);
    EXPECT_GT(green_[1], 3 * std::max(green_[0], green_[2]));
}

INSTANTIATE_TEST_SUITE_P(Scales, ScaledSceneTest, ::testing::Values(1.0, 100.0, 1000.0),
                         [](const ::testing::TestParamInfo<double>& info) {
                             return "Times" + std::to_string(static_cast<int>(info.param));
                         });

// Without a camera the view frames a model whole, a few hundred metres or
// as large as the renderer takes (100,000 km from the origin).
TEST_F(SceneRenderTest, LargeModelIsFramedWhole)
{
    for (const double scale : {1.0, 2.5e5}) {
        SCOPED_TRACE(scale);
        GltfBuilder builder;
        builder.node("hall", -1,
                     builder.boxMesh("hall", {400.0 * scale, 200.0 * scale, 300.0 * scale},
                                     builder.material("grey", {0.6, 0.6, 0.6})));
        const Picture picture = render(builder);
        int lit = 0, litOnTheBorder = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const bool isLit = picture.luminance(x, y) > 10.0;
                lit += isLit;
                litOnTheBorder += isLit && (x == 0 || y == 0 || x == kWidth - 1 || y == kHeight - 1);
            }
        EXPECT_GT(lit, kWidth * kHeight / 6);
        EXPECT_EQ(litOnTheBorder, 0);
    }
}

// A file's camera beyond the renderer's extent gives way to a view framing
// the model, and the run's summary names the view it shows.
TEST_F(SceneRenderTest, FileCameraBeyondTheExtentGivesWayToAFramingView)
{
    GltfBuilder builder;
    builder.node("block", -1,
                 builder.boxMesh("block", {0.4, 0.2, 0.3}, builder.material("grey", {0.6, 0.6, 0.6})));
    builder.camera({0.0, 0.0, 2e8}, 40.0);
    const Picture picture = render(builder, 2);
    EXPECT_NE(
        m_run.err.find("beyond 1e+11 mm (100,000 km) of the origin on each axis; a view framing the model "
                       "is used"),
        std::string::npos)
        << m_run.err;
    EXPECT_NE(m_run.err.find(" strips; a view framing the model; "), std::string::npos) << m_run.err;
    EXPECT_GT(picture.luminance(kWidth / 2, kHeight / 2), 10.0) << "the model is in view";
}

// A model narrower than a few of the renderer's float steps at its distance
// keeps no shape: vlr_host says so. Models at the origin, of any size the
// renderer takes, and the sample are never warned of.
TEST_F(SceneRenderTest, AModelTooSmallForItsDistanceIsWarnedOf)
{
    const std::string warning = "may show as a speck or not at all";
    GltfBuilder far;
    far.node("part", -1, far.boxMesh("part", {0.1, 0.1, 0.1}, far.material("grey", {0.6, 0.6, 0.6})),
             {9.9999e7, 0.0, 0.0});
    render(far, 1);
    EXPECT_NE(m_run.err.find("warning: the model is 100 mm across at 1e+11 mm from the origin, where the "
                             "renderer's numbers step by 8e+03 mm: it keeps its shape only 4.8e+04 mm across "
                             "or more, "
                             "and may show as a speck or not at all"),
              std::string::npos)
        << m_run.err;

    for (const double size : {1e-6, 1e-3, 1.0, 1e3, 1e8}) {
        SCOPED_TRACE(size);
        GltfBuilder builder;
        builder.node("part", -1,
                     builder.boxMesh("part", {size, size, size}, builder.material("grey", {0.6, 0.6, 0.6})));
        render(builder, 1);
        EXPECT_EQ(m_run.err.find(warning), std::string::npos) << m_run.err;
    }
    m_run = runHost(
        {"--profile", (m_dir / "profile").string(), "--size", "16x12", "--iterations", "1",
         (std::filesystem::path(VLR_TEST_SOURCE_DIR) / "examples" / "workbench.gltf").string(), "out.png"},
        m_dir.path());
    EXPECT_EQ(m_run.exitCode, 0) << m_run.err;
    EXPECT_EQ(m_run.err.find(warning), std::string::npos) << m_run.err;
}

// Where the float step at a model's place is too coarse for its parts,
// vlr_host says what size of detail it loses: a bolt with its head and a
// thin washer, and a closed room of walls 0.2 m thick, as modelled and out
// along a diagonal. Near the origin, at a kilometre, and the sample, warn
// of nothing.
TEST_F(SceneRenderTest, DetailTheFloatStepErasesIsWarnedOf)
{
    const auto bolt = [](GltfBuilder& builder, int root) {
        const int steel = builder.material("steel", {0.6, 0.6, 0.6}, 1.0, 0.4);
        builder.node("shaft", root, builder.boxMesh("shaft", {0.012, 0.06, 0.012}, steel), {0.0, -0.03, 0.0});
        builder.node("washer", root, builder.boxMesh("washer", {0.03, 0.003, 0.03}, steel),
                     {0.0, 0.0015, 0.0});
        builder.node("head", root, builder.boxMesh("head", {0.024, 0.008, 0.024}, steel), {0.0, 0.007, 0.0});
    };
    const auto room = [](GltfBuilder& builder, int root) {
        const int plaster = builder.material("plaster", {0.8, 0.8, 0.8});
        const double side = 4.4, wall = 0.2;
        const int slab = builder.boxMesh("slab", {side, side, wall}, plaster);
        const int crossways = builder.boxMesh("crossways", {wall, side, side}, plaster);
        const int flat = builder.boxMesh("flat", {side, wall, side}, plaster);
        builder.node("front", root, slab, {0.0, 0.0, 2.1});
        builder.node("back", root, slab, {0.0, 0.0, -2.1});
        builder.node("left", root, crossways, {-2.1, 0.0, 0.0});
        builder.node("right", root, crossways, {2.1, 0.0, 0.0});
        builder.node("floor", root, flat, {0.0, -2.1, 0.0});
        builder.node("ceiling", root, flat, {0.0, 2.1, 0.0});
        builder.light("point", {0.0, 1.0, 0.0}, {0.0, 0.0, 0.0}, 500.0, 0.4, root);
    };
    struct DetailCase {
        const char* label;
        void (*model)(GltfBuilder&, int);
        double distance;   // metres from the origin along (0.6, 0.48, 0.64)
        const char* lost;  // the warning's words on what is lost; none: no warning
    };
    const DetailCase cases[] = {
        {"bolt at the origin", +bolt, 0.0, nullptr},
        {"bolt at 1 km", +bolt, 1e3, nullptr},
        // A step of 3.9 mm: the washer's 3 mm and the head's 8 mm.
        {"bolt at 100 km", +bolt, 1e5,
         "where the renderer's numbers step by 3.91 mm: detail under 23.4 mm across is lost (77.8 % of its "
         "triangles have a side that short)"},
        {"room at the origin", +room, 0.0, nullptr},
        {"room at 100 km", +room, 1e5, nullptr},
        // A step of 0.5 m: the walls' 0.2 m.
        {"room at 1e7 m", +room, 1e7,
         "where the renderer's numbers step by 500 mm: detail under 3e+03 mm across is lost (66.7 % of its "
         "triangles have a side that short)"},
    };
    for (const DetailCase& c : cases) {
        SCOPED_TRACE(c.label);
        GltfBuilder builder;
        c.model(builder,
                builder.node("model", -1, -1, {0.6 * c.distance, 0.48 * c.distance, 0.64 * c.distance}));
        render(builder, 1);
        if (c.lost)
            EXPECT_NE(m_run.err.find(c.lost), std::string::npos) << m_run.err;
        else
            EXPECT_EQ(m_run.err.find("warning"), std::string::npos) << m_run.err;
    }
    m_run = runHost(
        {"--profile", (m_dir / "profile").string(), "--size", "16x12", "--iterations", "1",
         (std::filesystem::path(VLR_TEST_SOURCE_DIR) / "examples" / "workbench.gltf").string(), "out.png"},
        m_dir.path());
    EXPECT_EQ(m_run.exitCode, 0) << m_run.err;
    EXPECT_EQ(m_run.err.find("across is lost"), std::string::npos) << m_run.err;
}

// Every size the renderer takes, seen by a framing view or by a file's
// perspective or orthographic camera, at the origin and far out: each
// model either shows as the same model does at 1 m (the share of the
// picture it covers and its brightness), or is warned of, or is refused,
// as the README's limits say. Where a file's camera cannot show the model
// (it lies within the renderer's near plane, or the camera's float step is
// too coarse for what it frames), the warning says why and a framing view
// shows the model instead. A cube on a floor wider than itself puts the
// camera inside the sphere around the model; a window tall or wide to the
// limit frames the model from far off.
enum class Framing { View, Perspective, Orthographic };

struct SizeCase {
    const char* label;
    double size;  // metres, a cube
    Vec3 centre;
    Framing framing;
    double cameraDistance;  // metres in front (+Z) of the centre
    int exitCode;
    const char* message;        // on standard error; none: no warning at all
    bool framed;                // shown by a framing view
    bool scaledByNode = false;  // a cube of 1 m scaled to the size by its node
    bool turned = true;         // turned a little, as a part may be; else along the axes
    bool onFloor = false;       // on a floor 20 times as wide
    int width = kWidth;
    int height = kHeight;
};

struct PictureShare {
    double coverage = 0.0;  // pixels lit
    double brightness = 0.0;
};

PictureShare shareOf(const Picture& picture)
{
    PictureShare share;
    int lit = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (picture.luminance(x, y) > 10.0) {
                ++lit;
                share.brightness += picture.luminance(x, y);
            }
    share.coverage = double(lit) / (picture.width * picture.height);
    if (lit > 0) share.brightness /= lit;
    return share;
}

class ModelSizeTest : public SceneRenderTest {
protected:
    // The cube with the camera the case asks for; yields exit status and
    // picture.
    std::optional<Picture> show(const SizeCase& c)
    {
        GltfBuilder builder;
        const int cube = builder.node(
            "cube", -1,
            builder.boxMesh("cube", c.scaledByNode ? Vec3{1.0, 1.0, 1.0} : Vec3{c.size, c.size, c.size},
                            builder.material("grey", {0.6, 0.6, 0.6})),
            c.centre);
        if (c.scaledByNode) builder.model().nodes[cube].scale = {c.size, c.size, c.size};
        if (c.turned) builder.model().nodes[cube].rotation = {0.2, 0.3, 0.1, std::sqrt(1.0 - 0.14)};
        if (c.onFloor)
            builder.node("floor", -1,
                         builder.boxMesh("floor", {20.0 * c.size, 0.05 * c.size, 20.0 * c.size},
                                         builder.material("white", {0.8, 0.8, 0.8})),
                         {c.centre[0], c.centre[1] - 0.9 * c.size, c.centre[2]});
        const Vec3 eye{c.centre[0], c.centre[1], c.centre[2] + c.cameraDistance};
        // The cube fills the same share of the view at any distance.
        if (c.framing == Framing::Perspective)
            builder.camera(eye, 2.0 * std::atan(1.1 * c.size / c.cameraDistance) * 180.0 / kPi);
        if (c.framing == Framing::Orthographic) {
            builder.camera(eye, 40.0);
            tinygltf::Camera& camera = builder.model().cameras.back();
            camera.type = "orthographic";
            camera.orthographic.xmag = camera.orthographic.ymag = 1.5 * c.size;
            camera.orthographic.znear = 0.01;
            camera.orthographic.zfar = 100.0;
        }
        builder.write(m_dir / "model.gltf");
        std::filesystem::remove(m_dir / "out.png");
        m_run = runHost({"--profile", (m_dir / "profile").string(), "--size",
                         std::to_string(c.width) + "x" + std::to_string(c.height), "--iterations", "2",
                         "model.gltf", "out.png"},
                        m_dir.path());
        if (m_run.exitCode != 0) return std::nullopt;
        return readPicture(m_dir / "out.png");
    }
};

TEST_F(ModelSizeTest, ShowsEveryModelItTakesAsAt1Metre)
{
    const Vec3 origin{0.0, 0.0, 0.0};
    const Vec3 farOut{1e5, 0.0, 0.0};
    const char* tooSmall = "model too small for the renderer: it is ";
    const char* nearPlane =
        "within the renderer's near plane (0.001 mm), nearer than which it shows nothing; a "
        "view framing the model is used";
    const char* coarse = "where the renderer's numbers step by ";
    const char* notPlaced = "is scaled by its nodes below what the renderer places";
    const char* speck = "may show as a speck or not at all";
    const SizeCase cases[] = {
        // Turned, a cube is 1.69 times its side across: below six float
        // steps at the near plane (6.8e-13 m) it is refused.
        {"framing 2.3e-13", 2.3e-13, origin, Framing::View, 0, 1, tooSmall, false},
        {"framing 3e-13", 3e-13, origin, Framing::View, 0, 1, tooSmall, false},
        {"framing 5e-13", 5e-13, origin, Framing::View, 0, 0, nullptr, true},
        {"framing 1e-9", 1e-9, origin, Framing::View, 0, 0, nullptr, true},
        {"framing 1e-7", 1e-7, origin, Framing::View, 0, 0, nullptr, true},
        {"framing 3e-7", 3e-7, origin, Framing::View, 0, 0, nullptr, true},
        {"framing 1e-5", 1e-5, origin, Framing::View, 0, 0, nullptr, true},
        {"framing 1e3", 1e3, origin, Framing::View, 0, 0, nullptr, true},
        {"framing 1e8", 1e8, origin, Framing::View, 0, 0, nullptr, true},
        // Along the axes, a large cube's faces have normals whose length
        // squared, in the mesh's millimetres, lies beyond float's range.
        {"framing 1e5 along the axes", 1e5, origin, Framing::View, 0, 0, nullptr, true, false, false},
        {"framing 1e6 along the axes", 1e6, origin, Framing::View, 0, 0, nullptr, true, false, false},
        {"framing 1e7 along the axes", 1e7, origin, Framing::View, 0, 0, nullptr, true, false, false},
        {"framing 1e8 along the axes", 1e8, origin, Framing::View, 0, 0, nullptr, true, false, false},
        {"framing 1e-9 along the axes", 1e-9, origin, Framing::View, 0, 0, nullptr, true, false, false},
        // The renderer takes a placement scaling a mesh below 1e-7 for
        // singular.
        {"framing 1e-6 scaled by its node", 1e-6, origin, Framing::View, 0, 0, nullptr, true, true},
        {"framing 1e-9 scaled by its node", 1e-9, origin, Framing::View, 0, 0, notPlaced, false, true},
        {"framing 1 far out", 1.0, farOut, Framing::View, 0, 0, nullptr, true},
        {"framing 1e-3 far out", 1e-3, farOut, Framing::View, 0, 0, speck, false},
        // A file's camera near a cube of a micrometre or less.
        {"perspective 1e-9", 1e-9, origin, Framing::Perspective, 3e-9, 0, nearPlane, true},
        {"perspective 1e-6", 1e-6, origin, Framing::Perspective, 3e-6, 0, nullptr, false},
        {"perspective 1e3", 1e3, origin, Framing::Perspective, 3e3, 0, nullptr, false},
        {"orthographic 1e-9", 1e-9, origin, Framing::Orthographic, 3e-9, 0, nearPlane, true},
        {"orthographic 1e-6", 1e-6, origin, Framing::Orthographic, 3e-6, 0, nullptr, false},
        {"orthographic 1e3", 1e3, origin, Framing::Orthographic, 3e3, 0, nullptr, false},
        // A file's camera far from the cube: its float step against what it
        // frames.
        {"perspective 1 from 1e3 m", 1.0, origin, Framing::Perspective, 1e3, 0, nullptr, false},
        {"perspective 1 from 5e7 m", 1.0, origin, Framing::Perspective, 5e7, 0, coarse, true},
        {"orthographic 0.1 from 1e3 m", 0.1, origin, Framing::Orthographic, 1e3, 0, nullptr, false},
        {"orthographic 0.1 from 3e6 m", 0.1, origin, Framing::Orthographic, 3e6, 0, coarse, true},
        {"perspective 1 far out from 3 m", 1.0, farOut, Framing::Perspective, 3.0, 0, nullptr, false},
        {"orthographic 1 far out from 3 m", 1.0, farOut, Framing::Orthographic, 3.0, 0, nullptr, false},
        // The camera inside the sphere around cube and floor: its near plane
        // cuts away the cube, or holds nothing.
        {"perspective 1e-6 on a floor from 1.2e-6 m", 1e-6, origin, Framing::Perspective, 1.2e-6, 0,
         nearPlane, true, false, true, true},
        {"orthographic 1e-6 on a floor from 1.2e-6 m", 1e-6, origin, Framing::Orthographic, 1.2e-6, 0,
         nearPlane, true, false, true, true},
        {"perspective 1e-3 on a floor from 1.2e-3 m", 1e-3, origin, Framing::Perspective, 1.2e-3, 0, nullptr,
         false, false, true, true},
        // The narrow side of the window frames the largest cube from as far
        // off as the renderer reaches, the long side opening wider.
        {"framing 1e8 in 1x16384", 1e8, origin, Framing::View, 0, 0, nullptr, true, false, true, false, 1,
         16384},
        {"framing 1e8 in 4x16384", 1e8, origin, Framing::View, 0, 0, nullptr, true, false, true, false, 4,
         16384},
    };
    // The picture of the cube at 1 m framed and turned alike: by a framing
    // view, or by the same camera at the same distance in sizes.
    std::map<std::tuple<Framing, double, bool, bool, int, int>, PictureShare> atOneMetre;
    const auto reference = [&](const SizeCase& c, Framing framing, double distance) {
        const auto key = std::make_tuple(framing, distance, c.turned, c.onFloor, c.width, c.height);
        if (!atOneMetre.count(key)) {
            const auto picture = show({"1 m", 1.0, origin, framing, distance, 0, nullptr, false, false,
                                       c.turned, c.onFloor, c.width, c.height});
            EXPECT_TRUE(picture) << m_run.err;
            atOneMetre[key] = picture ? shareOf(*picture) : PictureShare{};
            EXPECT_GT(atOneMetre[key].coverage, 0.05);
        }
        return atOneMetre[key];
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.label);
        const auto picture = show(c);
        EXPECT_EQ(m_run.exitCode, c.exitCode) << m_run.err;
        if (c.message)
            EXPECT_NE(m_run.err.find(c.message), std::string::npos) << m_run.err;
        else
            EXPECT_EQ(m_run.err.find("warning"), std::string::npos) << m_run.err;
        if (!picture || (c.message && !c.framed)) continue;
        if (std::min(c.width, c.height) < 8) {
            // Framed a few pixels across, the cube is seen, not measured; one
            // pixel across, it may fall between the two passes' samples.
            if (std::min(c.width, c.height) >= 4) {
                EXPECT_GT(shareOf(*picture).coverage, 0.0);
            }
            continue;
        }
        const PictureShare expected =
            c.framed ? reference(c, Framing::View, 0.0) : reference(c, c.framing, c.cameraDistance / c.size);
        const PictureShare share = shareOf(*picture);
        EXPECT_NEAR(share.coverage, expected.coverage, 0.2 * expected.coverage);
        EXPECT_NEAR(share.brightness, expected.brightness, 0.1 * expected.brightness);
    }
}

// The renderer carries a ray's start into each mesh's own space, so a part
// scaled small by its node brings the framing view's eye nearer: a window
// one pixel wide still frames the largest model holding such a part.
TEST_F(SceneRenderTest, ATallWindowFramesALargeModelWithAPartScaledSmall)
{
    GltfBuilder builder;
    const int grey = builder.material("grey", {0.6, 0.6, 0.6});
    builder.node("hall", -1, builder.boxMesh("hall", {1e8, 1e8, 1e8}, grey));
    const int part = builder.node("part", -1, builder.boxMesh("part", {1.0, 1.0, 1.0}, grey));
    builder.model().nodes[part].scale = {1e-3, 1e-3, 1e-3};
    builder.write(m_dir / "model.gltf");
    m_run = runHost({"--profile", (m_dir / "profile").string(), "--size", "1x16384", "--iterations", "1",
                     "model.gltf", "out.png"},
                    m_dir.path());
    EXPECT_EQ(m_run.exitCode, 0) << m_run.err;
    EXPECT_EQ(m_run.err.find("warning"), std::string::npos) << m_run.err;
}

// GPU instances of a quad: moved, shrunk and turned edge-on each by its
// own matrix.
TEST_F(SceneRenderTest, GpuInstancesStandInTheirPlaces)
{
    GltfBuilder builder;
    const int quad = builder.quadMesh("quad", 0.3, builder.material("white", {0.9, 0.9, 0.9}));
    const int node = builder.node("row", -1, quad, {0.0, 0.1, 0.0});
    const float turned = static_cast<float>(std::sqrt(0.5));  // 90 degrees about Y
    tinygltf::Value::Object attributes;
    attributes["TRANSLATION"] =
        tinygltf::Value(builder.floatAccessor({-0.5f, 0, 0, 0, 0, 0, 0.5f, 0, 0}, TINYGLTF_TYPE_VEC3));
    attributes["ROTATION"] = tinygltf::Value(
        builder.floatAccessor({0, 0, 0, 1, 0, turned, 0, turned, 0, 0, 0, 1}, TINYGLTF_TYPE_VEC4));
    attributes["SCALE"] =
        tinygltf::Value(builder.floatAccessor({1, 1, 1, 1, 1, 1, 0.4f, 0.4f, 0.4f}, TINYGLTF_TYPE_VEC3));
    tinygltf::Value::Object instancing;
    instancing["attributes"] = tinygltf::Value(attributes);
    builder.model().nodes[node].extensions["EXT_mesh_gpu_instancing"] = tinygltf::Value(instancing);
    builder.model().extensionsUsed.push_back("EXT_mesh_gpu_instancing");
    const Vec3 eye{0.0, 0.0, 2.0};
    builder.camera(eye, 40.0);
    builder.light("directional", {0.0, 0.0, 3.0}, {0.0, 0.0, 0.0}, 2000.0);
    const Picture picture = render(builder);

    const auto luminanceAt = [&](const Vec3& point) {
        const auto pixel = project(point, eye, 40.0);
        return picture.luminance(int(pixel[0]), int(pixel[1]));
    };
    EXPECT_GT(luminanceAt({-0.5, 0.1, 0.0}), 60.0) << "the first instance, moved left";
    EXPECT_GT(luminanceAt({-0.5, 0.22, 0.0}), 60.0) << "at full size";
    EXPECT_LT(luminanceAt({-0.1, 0.1, 0.0}), 5.0) << "the second, edge-on, shows nothing beside its edge";
    EXPECT_GT(luminanceAt({0.5, 0.1, 0.0}), 60.0) << "the third, moved right";
    EXPECT_LT(luminanceAt({0.5, 0.22, 0.0}), 5.0) << "shrunk";
    EXPECT_NE(m_run.err.find(": 5 models, 3 surfaces"), std::string::npos) << m_run.err;
}

TEST_F(SceneRenderTest, SpotLightLightsThePointItAimsAt)
{
    GltfBuilder builder;
    builder.node("wall", -1, builder.quadMesh("wall", 2.0, builder.material("white", {0.9, 0.9, 0.9})));
    const Vec3 eye{0.0, 0.0, 3.0};
    builder.camera(eye, 40.0);
    const Vec3 aim{0.4, 0.25, 0.0};
    builder.light("spot", {0.0, 0.0, 1.5}, aim, 3000.0, 0.15);
    const Picture picture = render(builder);

    const auto lit = project(aim, eye, 40.0);
    const auto mirrored = project({-0.4, -0.25, 0.0}, eye, 40.0);
    EXPECT_GT(picture.luminance(int(lit[0]), int(lit[1])), 60.0);
    EXPECT_LT(picture.luminance(int(mirrored[0]), int(mirrored[1])), 5.0);
}

// A light aims where its node points however far out the node lies: a
// spot and a directional light on the diagonal through a 1 cm part, aimed
// at it, and a sun (directional) whose node lies out along X, light the part
// as from 1 m, up to the renderer's extent (1e8 m on each axis), and the
// directional ones beyond it, where they may lie too. The spot's intensity
// grows with the square of its distance so that it lights the part alike;
// the sun shines along a slant, not at its node's origin.
enum class FarLight { DiagonalSpot, DiagonalDirectional, Sun };

class FarLightTest : public SceneRenderTest, public ::testing::WithParamInterface<FarLight> {
protected:
    Picture renderAt(double metres)
    {
        GltfBuilder builder;
        builder.node("part", -1,
                     builder.boxMesh("part", {0.01, 0.01, 0.01}, builder.material("grey", {0.6, 0.6, 0.6})));
        builder.camera({0.0, 0.0, 0.03}, 40.0);
        const Vec3 sunDirection{-0.6, -0.3, -0.74};
        switch (GetParam()) {
        case FarLight::DiagonalSpot:
            builder.light("spot", {metres, metres, metres}, {0.0, 0.0, 0.0}, 2000.0 * 3.0 * metres * metres);
            break;
        case FarLight::DiagonalDirectional:
            builder.light("directional", {metres, metres, metres}, {0.0, 0.0, 0.0}, 2000.0);
            break;
        case FarLight::Sun:
            builder.light("directional", {metres, 0.0, 0.0},
                          {metres + sunDirection[0], sunDirection[1], sunDirection[2]}, 2000.0);
            break;
        }
        std::filesystem::remove(m_dir / "out.png");
        return render(builder, 2);
    }
};

std::string metresText(double metres)
{
    std::ostringstream text;
    text << metres << " m";
    return text.str();
}

TEST_P(FarLightTest, LightsThePartAsFromOneMetre)
{
    const Picture near = renderAt(1.0);
    double nearSum = 0.0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) nearSum += near.luminance(x, y);
    ASSERT_GT(nearSum / (kWidth * kHeight), 20.0) << "the part is lit from 1 m";

    std::string failures;
    std::vector<double> distances = {1e3, 1e6, 1e7, 2e7, 5e7, 1e8};
    // Directional lights are not held to the extent.
    if (GetParam() != FarLight::DiagonalSpot) distances.push_back(1e9);
    for (const double metres : distances) {
        const Picture far = renderAt(metres);
        if (m_run.exitCode != 0) {
            failures += "\n  " + metresText(metres) + ": exit status " + std::to_string(m_run.exitCode);
            continue;
        }
        double sum = 0.0;
        int differing = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                sum += far.luminance(x, y);
                differing += std::abs(far.luminance(x, y) - near.luminance(x, y)) > 10.0;
            }
        if (differing > kWidth * kHeight / 100 || std::abs(sum / nearSum - 1.0) > 0.02)
            failures += "\n  " + metresText(metres) + ": " + std::to_string(differing) + " of " +
                        std::to_string(kWidth * kHeight) + " pixels differ, brightness " +
                        std::to_string(sum / nearSum) + " of that from 1 m";
    }
    EXPECT_TRUE(failures.empty()) << "lit otherwise than from 1 m:" << failures;
}

std::string farLightName(const ::testing::TestParamInfo<FarLight>& info)
{
    constexpr const char* names[] = {"DiagonalSpot", "DiagonalDirectional", "Sun"};
    return names[int(info.param)];
}

INSTANTIATE_TEST_SUITE_P(UpToTheExtent, FarLightTest,
                         ::testing::Values(FarLight::DiagonalSpot, FarLight::DiagonalDirectional,
                                           FarLight::Sun),
                         farLightName);

// The sample's label: a red band on top, a blue one at the bottom and an
// "F" whose stem stands on the left. Named as a file beside the model, or
// stored inside a binary model.
class TexturedPartTest : public SceneRenderTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TexturedPartTest, ShowsItsTextureUprightAndUnmirrored)
{
    const bool embedded = GetParam();
    const std::filesystem::path label =
        std::filesystem::path(VLR_TEST_SOURCE_DIR) / "examples" / "workbench_label.png";
    GltfBuilder builder;
    int texture = -1;
    if (embedded) {
        std::ifstream file(label, std::ios::binary);
        texture = builder.embeddedTexture(
            std::vector<unsigned char>(std::istreambuf_iterator<char>(file), {}), "image/png");
    } else {
        std::filesystem::copy_file(label, m_dir / "label.png");
        texture = builder.texture("label.png");
    }
    builder.node("label", -1,
                 builder.quadMesh("label", 1.0, builder.material("label", {1, 1, 1}, 0.0, 1.0, texture)));
    const Vec3 eye{0.0, 0.0, 2.0};
    builder.camera(eye, 40.0);
    builder.light("point", {0.0, 0.0, 3.0}, {0.0, 0.0, 0.0}, 8000.0);
    const Picture picture = render(builder, 6, {}, embedded ? "model.glb" : "model.gltf");

    // Texture position (s, t) from the top left of the label.
    auto sample = [&](double s, double t) {
        const auto pixel = project({-0.5 + s, 0.5 - t, 0.0}, eye, 40.0);
        return picture.at(int(pixel[0]), int(pixel[1]));
    };
    const auto top = sample(0.5, 0.08);
    const auto bottom = sample(0.5, 0.92);
    const auto stem = sample(0.34, 0.55);
    const auto blank = sample(0.85, 0.62);
    EXPECT_GT(top[0], 2 * top[2]) << "red band on top";
    EXPECT_GT(bottom[2], 2 * bottom[0]) << "blue band at the bottom";
    EXPECT_LT(stem[0] + stem[1] + stem[2], 120) << "the F's stem on the left";
    EXPECT_GT(blank[0] + blank[1] + blank[2], 300) << "blank on the right";
}

INSTANTIATE_TEST_SUITE_P(ExternalAndEmbedded, TexturedPartTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Embedded" : "External";
                         });

TEST_F(SceneRenderTest, ModelWithoutLightsOrCameraIsFramedAndLit)
{
    GltfBuilder builder;
    builder.node("block", -1,
                 builder.boxMesh("block", {0.4, 0.2, 0.3}, builder.material("grey", {0.6, 0.6, 0.6})),
                 {5.0, 2.0, -3.0});
    const Picture picture = render(builder);

    int left = kWidth, right = -1, top = kHeight, bottom = -1;
    double sum = 0.0;
    int count = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (picture.luminance(x, y) > 10.0) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
                sum += picture.luminance(x, y), ++count;
            }
    ASSERT_GT(count, 0) << "nothing lit";
    EXPECT_GT(sum / count, 60.0) << "lit";
    EXPECT_GT(left, 0);
    EXPECT_LT(right, kWidth - 1);
    EXPECT_GT(top, 0);
    EXPECT_LT(bottom, kHeight - 1);
    EXPECT_GT((right - left + 1) * (bottom - top + 1), kWidth * kHeight / 6) << "fills the view";
}

// The commonest product shot: a polished metal floor with a part on it,
// under the host's default lights, seen from closer to the origin than the
// floor's edge; and the same model without materials (glTF's default is a
// rough metal). Every pass renders.
TEST_F(SceneRenderTest, MetalFloorUnderTheDefaultLightsRenders)
{
    for (const bool withMaterials : {true, false}) {
        SCOPED_TRACE(withMaterials ? "polished metal floor, grey block" : "no materials");
        GltfBuilder builder;
        const int steel = withMaterials ? builder.material("steel", {0.9, 0.9, 0.9}, 1.0, 0.0) : -1;
        const int grey = withMaterials ? builder.material("grey", {0.6, 0.6, 0.6}) : -1;
        builder.node("floor", -1, builder.quadMesh("floor", 2.0, steel));
        builder.node("block", -1, builder.boxMesh("block", {0.3, 0.2, 0.2}, grey), {0.1, 0.45, 0.1});
        builder.camera({0.0, 0.5, 0.6}, 60.0);
        const Picture picture = render(builder, 3);
        double brightest = 0.0;
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x) brightest = std::max(brightest, picture.luminance(x, y));
        EXPECT_GT(brightest, 60.0) << "the lit block";
    }
}

// The environment image lights the model instead of the host's default
// lights, and shows behind it.
TEST_F(SceneRenderTest, EnvironmentImageLightsTheModel)
{
    writeUniformHdr(m_dir / "sky.hdr", {0.5, 0.5, 0.5});
    GltfBuilder builder;
    builder.node("part", -1, builder.quadMesh("quad", 0.6, builder.material("white", {0.8, 0.8, 0.8})));
    const Vec3 eye{0.0, 0.0, 2.0};
    builder.camera(eye, 40.0);
    const Picture picture = render(builder, 6, {"--environment", "sky.hdr"});

    // Uniform radiance 0.5 all round: a white matte part facing it sends back
    // 0.8 x 0.5 (sRGB 170), the background 0.5 (sRGB 188).
    EXPECT_NEAR(picture.luminance(kWidth / 2, kHeight / 2), 170.0, 25.0);
    EXPECT_NEAR(picture.luminance(1, 1), 188.0, 10.0);
    EXPECT_NE(m_run.err.find("; 1 light\n"), std::string::npos) << m_run.err;
}

TEST_F(SceneRenderTest, SameModelAndSettingsGiveTheSamePicture)
{
    GltfBuilder builder;
    builder.node("block", -1,
                 builder.boxMesh("block", {0.4, 0.2, 0.3}, builder.material("grey", {0.6, 0.6, 0.6})));
    render(builder, 5);
    std::filesystem::rename(m_dir / "out.png", m_dir / "first.png");
    render(builder, 5);
    const Picture first = readPicture(m_dir / "first.png");
    const Picture second = readPicture(m_dir / "out.png");
    EXPECT_TRUE(first.rgb == second.rgb);
}

// A model deeper than the host's component paths (25 levels) renders as the
// same model flattened: the levels below the 25th join it, every transform
// kept. Levels 1 to depth-1 turn, grow and (the first) move; at the depth a
// box squashed by its own scale, and a node whose GPU instances are two
// small boxes.
class DeepModelTest : public SceneRenderTest, public ::testing::WithParamInterface<int> {
public:
    static constexpr double kTurn = 50.0 * kPi / 180.0;
    static constexpr double kGrowth = 1.2;
    static constexpr Vec3 kShift{0.1, -0.05, 0.0};
    static constexpr Vec3 kSquash{1.0, 0.6, 1.4};

    // Writes the box, the instances, the camera and the light under parents
    // (-1: roots); box and instances get the given matrices (empty: none).
    static void addParts(GltfBuilder& builder, int boxParent, int instancesParent,
                         const std::vector<double>& boxMatrix, const std::vector<double>& instancesMatrix)
    {
        const int grey = builder.material("grey", {0.7, 0.7, 0.7});
        const int box = builder.node("box", boxParent, builder.boxMesh("box", {0.4, 0.4, 0.4}, grey));
        builder.model().nodes[box].matrix = boxMatrix;
        if (boxMatrix.empty()) builder.model().nodes[box].scale = {kSquash[0], kSquash[1], kSquash[2]};
        const int small = builder.boxMesh("small", {0.1, 0.1, 0.1}, builder.material("red", {0.8, 0.1, 0.1}));
        const int instanced = builder.node("instanced", instancesParent, small);
        builder.model().nodes[instanced].matrix = instancesMatrix;
        tinygltf::Value::Object attributes;
        attributes["TRANSLATION"] = tinygltf::Value(
            builder.floatAccessor({-0.35f, 0.1f, 0.1f, 0.35f, -0.1f, 0.1f}, TINYGLTF_TYPE_VEC3));
        tinygltf::Value::Object instancing;
        instancing["attributes"] = tinygltf::Value(attributes);
        builder.model().nodes[instanced].extensions["EXT_mesh_gpu_instancing"] = tinygltf::Value(instancing);
        builder.model().extensionsUsed.push_back("EXT_mesh_gpu_instancing");
        builder.camera({0.0, 0.0, 2.0}, 40.0);
        builder.light("directional", {0.5, 1.0, 2.0}, {0.0, 0.0, 0.0}, 2000.0);
    }

    // The chain of levels 1 to depth - 1; returns the last.
    static int chain(GltfBuilder& builder, int depth)
    {
        const int links = depth - 1;
        const double half = kTurn / links / 2.0;
        const Vec3 axis = unitAxis();
        const double growth = std::pow(kGrowth, 1.0 / links);
        int parent = -1;
        for (int level = 1; level <= links; ++level) {
            parent = builder.node("level " + std::to_string(level), parent, -1,
                                  level == 1 ? kShift : Vec3{0.0, 0.0, 0.0});
            tinygltf::Node& node = builder.model().nodes[parent];
            node.rotation = {axis[0] * std::sin(half), axis[1] * std::sin(half), axis[2] * std::sin(half),
                             std::cos(half)};
            node.scale = {growth, growth, growth};
        }
        return parent;
    }

    static Vec3 unitAxis()
    {
        const double length = std::sqrt(0.3 * 0.3 + 1.0 + 0.2 * 0.2);
        return {0.3 / length, 1.0 / length, 0.2 / length};
    }

    // The chain's whole transform (shift x turn x growth) as a glTF matrix
    // (column after column), each axis scaled further by its factor.
    static std::vector<double> flattened(const Vec3& axisScale)
    {
        const Vec3 a = unitAxis();
        const double c = std::cos(kTurn), s = std::sin(kTurn), t = 1.0 - c;
        const double rotation[3][3] = {
            {t * a[0] * a[0] + c, t * a[0] * a[1] - s * a[2], t * a[0] * a[2] + s * a[1]},
            {t * a[0] * a[1] + s * a[2], t * a[1] * a[1] + c, t * a[1] * a[2] - s * a[0]},
            {t * a[0] * a[2] - s * a[1], t * a[1] * a[2] + s * a[0], t * a[2] * a[2] + c},
        };
        std::vector<double> matrix(16, 0.0);
        for (int column = 0; column < 3; ++column)
            for (int row = 0; row < 3; ++row)
                matrix[column * 4 + row] = rotation[row][column] * kGrowth * axisScale[column];
        for (int row = 0; row < 3; ++row) matrix[12 + row] = kShift[row];
        matrix[15] = 1.0;
        return matrix;
    }
};

TEST_P(DeepModelTest, RendersAsTheSameModelFlattened)
{
    const int depth = GetParam();
    GltfBuilder flat;
    addParts(flat, -1, -1, flattened(kSquash), flattened({1.0, 1.0, 1.0}));
    const Picture expected = render(flat);

    GltfBuilder deep;
    const int last = chain(deep, depth);
    addParts(deep, last, last, {}, {});
    const Picture picture = render(deep);
    ASSERT_EQ(picture.rgb.size(), expected.rgb.size());
    // Float rounding along the chain may move an edge by a fraction of a
    // pixel, no more.
    int differing = 0;
    int lit = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const auto a = picture.at(x, y), b = expected.at(x, y);
            if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 24) ++differing;
            if (expected.luminance(x, y) > 20.0) ++lit;
        }
    EXPECT_LE(differing, 8) << "of " << kWidth * kHeight << " pixels";
    EXPECT_GT(lit, kWidth * kHeight / 10) << "the parts are in view";
    // The top model and those down to the 25th level: at 25 the box and
    // the instanced node, whose instances join it.
    const int models = 1 + std::min(depth - 1, 25) + (depth == 25 ? 2 : 0);
    EXPECT_NE(m_run.err.find(": " + std::to_string(models) + " models, 3 surfaces"), std::string::npos)
        << m_run.err;
}

INSTANTIATE_TEST_SUITE_P(Levels, DeepModelTest, ::testing::Values(25, 26, 100, 256),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::to_string(info.param);
                         });

// One level beyond what vlr_host admits is refused.
TEST_F(SceneRenderTest, ModelOfMoreThan256LevelsIsRefused)
{
    GltfBuilder builder;
    const int last = DeepModelTest::chain(builder, 257);
    builder.node("part", last, builder.quadMesh("quad", 0.5, builder.material("white", {0.8, 0.8, 0.8})));
    builder.write(m_dir / "model.gltf");
    const RunResult result = runHost({"--profile", (m_dir / "profile").string(), "--size", "32x24",
                                      "--iterations", "2", "model.gltf", "out.png"},
                                     m_dir.path());
    EXPECT_EQ(result.exitCode, 1) << result.err;
    EXPECT_NE(result.err.find("its node tree is more than 256 levels deep"), std::string::npos) << result.err;
    EXPECT_FALSE(std::filesystem::exists(m_dir / "out.png"));
}

}  // namespace
}  // namespace host_test
