// End to end: vlr_host renders small glTF scenes through the add-in in
// batch mode; the pictures are compared with what the scene predicts.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <regex>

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

}  // namespace
}  // namespace host_test
