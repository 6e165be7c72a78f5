// End to end: a scene rendered by vlr_host, exported with the ribbon's glTF
// command and read back renders as it did, part by part, under each kind of
// light.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "HostTestSupport.h"
#include "tests/support/GltfValidation.h"

namespace host_test {
namespace {

constexpr int kWidth = 120;
constexpr int kHeight = 40;
constexpr double kFovDegrees = 30.0;
constexpr double kPi = 3.14159265358979323846;
const Vec3 kEye{0.0, 0.0, 2.4};
constexpr double kSide = 0.5;

struct Part {
    const char* name;
    double x;  // centre; all stand at y = 0, z = 0, facing the camera
};

const Part kParts[] = {
    {"matte", -1.2}, {"painted glossy", -0.6}, {"metal", 0.0}, {"textured", 0.6}, {"glass", 1.2},
};

// One material of each kind, in the order of kParts, on squares in a row
// before a dark backdrop that the glass shows through.
void addParts(GltfBuilder& builder)
{
    const int label = builder.texture("label.png");
    const int materials[] = {
        builder.material("matte", {0.8, 0.3, 0.2}),
        builder.material("painted glossy", {0.2, 0.4, 0.8}, 0.0, 0.3),
        builder.material("metal", {0.9, 0.7, 0.3}, 1.0, 0.4),
        builder.material("textured", {1, 1, 1}, 0.0, 1.0, label),
        builder.material("glass", {0.9, 0.9, 0.9}, 0.0, 0.05),
    };
    tinygltf::Model& model = builder.model();
    tinygltf::Material& glass = model.materials[materials[4]];
    glass.extensions["KHR_materials_transmission"] =
        tinygltf::Value(tinygltf::Value::Object{{"transmissionFactor", tinygltf::Value(1.0)}});
    glass.extensions["KHR_materials_ior"] =
        tinygltf::Value(tinygltf::Value::Object{{"ior", tinygltf::Value(1.5)}});
    model.extensionsUsed = {"KHR_materials_transmission", "KHR_materials_ior"};
    for (std::size_t i = 0; i < std::size(kParts); ++i)
        builder.node(kParts[i].name, -1, builder.quadMesh(kParts[i].name, kSide, materials[i]),
                     {kParts[i].x, 0.0, 0.0});
    builder.node("backdrop", -1,
                 builder.quadMesh("backdrop", 6.0, builder.material("backdrop", {0.25, 0.25, 0.25})),
                 {0.0, 0.0, -0.6});
    builder.camera(kEye, kFovDegrees);
}

// The mean luminance of the middle of a part's square.
double regionMean(const Picture& picture, const Part& part)
{
    const double pixelsPerMetre = kHeight / (2.0 * kEye[2] * std::tan(kFovDegrees * kPi / 360.0));
    const int centreX = static_cast<int>(kWidth / 2.0 + part.x * pixelsPerMetre);
    const int centreY = kHeight / 2;
    const int half = static_cast<int>(0.3 * kSide * pixelsPerMetre);
    double sum = 0.0;
    int count = 0;
    for (int y = centreY - half; y <= centreY + half; ++y)
        for (int x = centreX - half; x <= centreX + half; ++x, ++count) sum += picture.luminance(x, y);
    return sum / count;
}

class ExportRoundTripTest : public ::testing::Test {
protected:
    ExportRoundTripTest()
    {
        std::filesystem::copy_file(
            std::filesystem::path(VLR_TEST_SOURCE_DIR) / "examples" / "workbench_label.png",
            m_dir / "label.png");
    }

    // Renders the model to the image with the further options (and the
    // presses among them).
    RunResult render(const std::string& model, const std::string& image,
                     const std::vector<std::string>& extra) const
    {
        std::vector<std::string> arguments = {
            "--profile",    (m_dir / "profile").string(),
            "--size",       std::to_string(kWidth) + "x" + std::to_string(kHeight),
            "--iterations", "4",
            "--timeout",    "120"};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        arguments.insert(arguments.end(), {model, image});
        return runHost(arguments, m_dir.path());
    }

    TemporaryDirectory m_dir;
};

TEST_F(ExportRoundTripTest, EachPartRendersAsBeforeUnderEachKindOfLight)
{
    writeUniformHdr(m_dir / "sky.hdr", {0.5, 0.5, 0.5});
    const struct Case {
        const char* name;
        const char* type;  // of the file's light; none: the environment alone
        Vec3 position;     // the light shines towards the origin
        double intensity;  // candela or lux
        std::vector<std::string> options;
    } cases[] = {
        {"point", "point", {0.0, 0.6, 1.5}, 4000.0, {}},
        {"spot", "spot", {0.0, 0.6, 1.8}, 4000.0, {}},
        {"sun", "directional", {0.3, 0.6, 1.0}, 1400.0, {}},
        {"environment", "", {}, 0.0, {"--environment", "sky.hdr"}},
    };
    std::vector<std::string> exportedFiles;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GltfBuilder builder;
        addParts(builder);
        if (*c.type) builder.light(c.type, c.position, {0.0, 0.0, 0.0}, c.intensity, 0.9);
        builder.write(m_dir / "model.gltf");
        const std::string exported = std::string("exported-") + c.name + ".gltf";
        std::ofstream(m_dir / "answers.txt") << "save-file " << exported << "\n";
        std::vector<std::string> exporting = c.options;
        exporting.insert(exporting.end(), {"--press", "GltfExportButton", "--ui-script", "answers.txt"});
        const RunResult original = render("model.gltf", "original.png", exporting);
        ASSERT_EQ(original.exitCode, 0) << original.err;
        const RunResult readBack = render(exported, "back.png", c.options);
        ASSERT_EQ(readBack.exitCode, 0) << readBack.err;
        exportedFiles.push_back((m_dir / exported).string());

        const Picture before = readPicture(m_dir / "original.png");
        const Picture after = readPicture(m_dir / "back.png");
        for (const Part& part : kParts) {
            const double expected = regionMean(before, part);
            EXPECT_GT(expected, 10.0) << part.name << " is lit";
            EXPECT_NEAR(regionMean(after, part), expected, 0.04 * expected + 2.0) << part.name;
        }
    }
    const auto validation = gltf_validation::validate(exportedFiles);
    EXPECT_EQ(validation.exitCode, 0) << validation.output;
}

}  // namespace
}  // namespace host_test
