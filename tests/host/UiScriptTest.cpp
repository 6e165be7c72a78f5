// End to end through vlr_host: ribbon commands pressed after the scene is
// shown, their dialogs, choosers and surface picks answered by a UI script.
#include <gtest/gtest.h>

#include <fstream>

#include "HostTestSupport.h"
#include "tests/support/GltfValidation.h"

namespace host_test {
namespace {

class UiScriptTest : public ::testing::Test {
protected:
    // Two white squares side by side, "left" and "right", facing the camera.
    void writeTwoParts()
    {
        GltfBuilder builder;
        const int white = builder.material("white", {0.8, 0.8, 0.8});
        builder.node("left", -1, builder.quadMesh("left", 0.5, white), {-0.3, 0.0, 0.0});
        builder.node("right", -1, builder.quadMesh("right", 0.5, white), {0.3, 0.0, 0.0});
        builder.camera({0.0, 0.0, 2.0}, 40.0);
        builder.write(m_dir / "parts.gltf");
    }

    RunResult run(const std::string& script, const std::vector<std::string>& presses,
                  std::vector<std::string> extra = {})
    {
        std::ofstream(m_dir / "answers.txt") << script;
        std::vector<std::string> arguments = {"--profile",    (m_dir / "profile").string(),
                                              "--size",       "64x48",
                                              "--iterations", "4",
                                              "--timeout",    "120",
                                              "--ui-script",  "answers.txt"};
        for (const std::string& command : presses) {
            arguments.push_back("--press");
            arguments.push_back(command);
        }
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        arguments.push_back("parts.gltf");
        arguments.push_back("out.png");
        return runHost(arguments, m_dir.path());
    }

    TemporaryDirectory m_dir;
};

// A new material made in the editor from the template, coloured red in its
// parameters dialog, then assigned to the left part.
constexpr const char* RedOnTheLeft = R"(# the material editor
dialog VLR_MATERIAL_EDITOR select MaterialsLibraryView "Generic Material"
dialog VLR_MATERIAL_EDITOR select MaterialsManagerViewTable generic_matarial_1
dialog VLR_MATERIAL_EDITOR doubleclick MaterialsGraphView 110 110
dialog NodeParametersDialog type "input_color_green_Diffuse Color" 0
dialog NodeParametersDialog focusout "input_color_green_Diffuse Color"
dialog NodeParametersDialog type "input_color_blue_Diffuse Color" 0
dialog NodeParametersDialog focusout "input_color_blue_Diffuse Color"
dialog NodeParametersDialog close
dialog VLR_MATERIAL_EDITOR press Close
# the assignment
dialog MaterialSelectorDialog select MaterialsManagerViewTable generic_matarial_1
pick left:1
)";

TEST_F(UiScriptTest, AMaterialAssignedToOnePartShowsOnlyOnThatPart)
{
    writeTwoParts();
    const RunResult result = run(RedOnTheLeft, {"MaterialEditorActionName", "AssignMaterialButton"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const Picture picture = readPicture(m_dir / "out.png");
    ASSERT_EQ(picture.width, 64);
    // The squares' centres: a quarter of the width in from each side.
    const auto left = picture.at(picture.width / 2 - 10, picture.height / 2);
    const auto right = picture.at(picture.width / 2 + 10, picture.height / 2);
    EXPECT_GT(left[0], 40) << "left part lit";
    EXPECT_GT(left[0], 3 * left[1]) << "left part red";
    EXPECT_GT(left[0], 3 * left[2]) << "left part red";
    EXPECT_GT(right[0], 40) << "right part lit";
    EXPECT_NEAR(right[0], right[1], 8) << "right part unchanged (grey)";
    EXPECT_NEAR(right[0], right[2], 8) << "right part unchanged (grey)";
}

TEST_F(UiScriptTest, ADialogTheScriptDoesNotAnswerEndsTheRunWithAnError)
{
    writeTwoParts();
    const RunResult result = run("# nothing\n", {"AssignMaterialButton"}, {"--dump-dialogs"});
    EXPECT_EQ(result.exitCode, 1) << result.err;
    EXPECT_NE(result.err.find("the UI script does not answer"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("loop MaterialSelectorDialog: nothing left to do and no exit"),
              std::string::npos)
        << result.err;
    // The dialog's tree was printed as it opened.
    EXPECT_NE(result.out.find("dialog MaterialSelectorDialog opens:"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("Table MaterialsManagerViewTable"), std::string::npos) << result.out;
}

TEST_F(UiScriptTest, AnUnansweredSurfacePickEndsTheRunWithAnError)
{
    writeTwoParts();
    const RunResult result = run("dialog MaterialSelectorDialog select MaterialsManagerViewTable white\n",
                                 {"AssignMaterialButton"});
    EXPECT_EQ(result.exitCode, 1) << result.err;
    EXPECT_NE(result.err.find("1 surface pick(s) without an answer"), std::string::npos) << result.err;
}

TEST_F(UiScriptTest, ABadScriptLineIsNamed)
{
    writeTwoParts();
    const RunResult result = run("pick left:1\nwave hello\n", {});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("answers.txt:2: unknown line 'wave'"), std::string::npos) << result.err;
}

TEST_F(UiScriptTest, TheGltfExportCommandWritesAValidFile)
{
    if (!gltf_validation::nodeAvailable()) GTEST_SKIP() << "node is not installed";
    writeTwoParts();
    const RunResult result = run("save-file exported.gltf\n", {"GltfExportButton"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    ASSERT_TRUE(std::filesystem::exists(m_dir / "exported.gltf"));
    const auto validation = gltf_validation::validate({(m_dir / "exported.gltf").string()});
    EXPECT_EQ(validation.exitCode, 0) << validation.output;
}

}  // namespace
}  // namespace host_test
