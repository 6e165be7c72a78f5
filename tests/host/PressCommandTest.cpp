// End to end: ribbon commands pressed by vlr_host after the scene is shown.
#include <gtest/gtest.h>

#include <fstream>

#include "HostTestSupport.h"

namespace host_test {
namespace {

class PressCommandTest : public ::testing::Test {
protected:
    PressCommandTest()
    {
        GltfBuilder builder;
        builder.node("part", -1, builder.quadMesh("quad", 0.5, builder.material("white", {1, 1, 1})));
        builder.write(m_dir / "model.gltf");
    }

    // The presses, then the UI script's lines (when given) and further options.
    std::vector<std::string> arguments(const std::vector<std::string>& presses,
                                       const std::string& script = "",
                                       const std::vector<std::string>& extra = {}) const
    {
        std::vector<std::string> result = {"--profile", (m_dir / "profile").string(), "--size", "32x24"};
        for (const std::string& command : presses) result.insert(result.end(), {"--press", command});
        if (!script.empty()) {
            std::ofstream(m_dir / "answers.txt") << script;
            result.insert(result.end(), {"--ui-script", "answers.txt"});
        }
        result.insert(result.end(), extra.begin(), extra.end());
        return result;
    }

    RunResult pressAndRender(const std::vector<std::string>& presses, const std::string& script = "",
                             const std::string& output = "out.png")
    {
        std::vector<std::string> options =
            arguments(presses, script, {"--iterations", "2", "--timeout", "120", "model.gltf", output});
        return runHost(options, m_dir.path());
    }

    TemporaryDirectory m_dir;
};

TEST_F(PressCommandTest, CommandsRunInTheGivenOrderAndTheRenderGoesOn)
{
    const RunResult run = pressAndRender({"StopRenderButtonName", "StartRenderButtonName"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const auto stop = run.err.find("pressed StopRenderButtonName (Stop Render)");
    const auto start = run.err.find("pressed StartRenderButtonName (Start Render)");
    ASSERT_NE(stop, std::string::npos) << run.err;
    ASSERT_NE(start, std::string::npos) << run.err;
    EXPECT_LT(stop, start);
    EXPECT_TRUE(std::filesystem::exists(m_dir / "out.png"));
}

TEST_F(PressCommandTest, AnUnknownCommandAmongThemEndsTheRunBeforeTheRest)
{
    const RunResult run = pressAndRender({"StopRenderButtonName", "NoSuchButton", "StartRenderButtonName"});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_NE(run.err.find("pressed StopRenderButtonName"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("unknown command 'NoSuchButton'"), std::string::npos) << run.err;
    // What the user could have pressed instead.
    EXPECT_NE(
        run.err.find("its commands are StartRenderButtonName, StopRenderButtonName, ViewPortSettingsName, "
                     "MaterialEditorActionName, AssignMaterialButton, GltfExportButton, "
                     "SaveViewportScreeenshotButton\n"),
        std::string::npos)
        << run.err;
    EXPECT_EQ(run.err.find("pressed StartRenderButtonName"), std::string::npos) << run.err;
}

// The add-in logs the failure; the run must not end as if the file were
// written. Every place here fails for root as well.
TEST_F(PressCommandTest, ACommandThatFailsEndsTheRunWithItsReason)
{
    std::filesystem::create_directory(m_dir / "folder.gltf");
    std::filesystem::create_directory(m_dir / "folder.png");
    std::ofstream(m_dir / "plain.txt") << "a file, not a folder";
    const struct {
        const char* command;
        const char* answer;
    } cases[] = {
        {"GltfExportButton", "missing/export.gltf"},
        {"GltfExportButton", "folder.gltf"},
        {"GltfExportButton", "plain.txt/export.gltf"},
        {"SaveViewportScreeenshotButton", "missing/shot.png"},
        {"SaveViewportScreeenshotButton", "folder.png"},
        {"SaveViewportScreeenshotButton", "plain.txt/shot.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " into " + c.answer);
        const RunResult run = pressAndRender({c.command}, std::string("save-file ") + c.answer + "\n");
        EXPECT_EQ(run.exitCode, 3) << run.err;
        const std::string failed = std::string("the add-in's command '") + c.command +
                                   "' failed: the add-in logged while it ran:\n  ";
        const std::size_t reason = run.err.find(failed);
        ASSERT_NE(reason, std::string::npos) << run.err;
        EXPECT_NE(run.err[reason + failed.size()], '\n') << "a record follows: " << run.err;
        EXPECT_EQ(run.err.find("pressed " + std::string(c.command)), std::string::npos) << run.err;
        EXPECT_FALSE(std::filesystem::exists(m_dir / "out.png"));
    }
}

TEST_F(PressCommandTest, AStoppedRenderThatNoCommandStartsAgainEndsTheRun)
{
    for (const std::vector<std::string>& presses :
         {std::vector<std::string>{"StopRenderButtonName"},
          std::vector<std::string>{"StopRenderButtonName", "StartRenderButtonName",
                                   "StopRenderButtonName@1"}}) {
        SCOPED_TRACE(presses.back());
        // No time limit: the run must end by itself.
        HostProcess host(arguments(presses, "", {"--iterations", "100000000", "model.gltf", "out.png"}),
                         m_dir.path());
        const RunResult run = host.finish(std::chrono::seconds(60));
        EXPECT_EQ(run.exitCode, 5) << run.err;
        EXPECT_NE(run.err.find("rendering was stopped (by the command 'StopRenderButtonName') and no later "
                               "command starts it again"),
                  std::string::npos)
            << run.err;
    }
}

TEST_F(PressCommandTest, APressWaitingForMoreIterationsThanTheBatchRendersIsRefused)
{
    const RunResult run = pressAndRender({"StopRenderButtonName@3"});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_NE(
        run.err.find("--press StopRenderButtonName@3 waits for more iterations than the add-in renders (2)"),
        std::string::npos)
        << run.err;
}

// The renderer holds at the batch's iterations, so the screenshot pressed
// then is the very image the batch saves; the same scene and number of
// passes give the same image in another run too.
TEST_F(PressCommandTest, AScreenshotPressedAtTheBatchsIterationsShowsTheBatchImage)
{
    const std::vector<std::string> render = {"--iterations", "8", "--timeout", "120", "model.gltf"};
    std::vector<std::string> batch = arguments({}, "", render);
    batch.push_back("batch.png");
    const RunResult batchRun = runHost(batch, m_dir.path());
    ASSERT_EQ(batchRun.exitCode, 0) << batchRun.err;

    std::vector<std::string> shot =
        arguments({"SaveViewportScreeenshotButton@8"}, "save-file shot.png\n", render);
    shot.push_back("out.png");
    const RunResult shotRun = runHost(shot, m_dir.path());
    ASSERT_EQ(shotRun.exitCode, 0) << shotRun.err;
    EXPECT_NE(shotRun.err.find("pressed SaveViewportScreeenshotButton (Save Image) at 8 iterations"),
              std::string::npos)
        << shotRun.err;

    const Picture expected = readPicture(m_dir / "batch.png");
    const Picture screenshot = readPicture(m_dir / "shot.png");
    ASSERT_EQ(screenshot.width, expected.width);
    ASSERT_EQ(screenshot.height, expected.height);
    EXPECT_GT(screenshot.luminance(16, 12), 20.0) << "the lit part, not a black frame";
    EXPECT_TRUE(screenshot.rgb == expected.rgb);
    EXPECT_TRUE(readPicture(m_dir / "out.png").rgb == expected.rgb);
}

// A command that starts a new image (a new renderer, a new scene) sets the
// iteration count back to 0: a later press @N waits for N iterations of the
// new image instead of comparing N with the count before the command. The
// batch renders far more than N, so the image the window showed when the
// restarting command ran had more than N already.
TEST_F(PressCommandTest, APressAfterACommandThatRestartsTheImageWaitsForTheNewImage)
{
    const struct {
        const char* name;
        std::vector<std::string> presses;
        std::string script;
    } cases[] = {
        {"start after stop",
         {"StopRenderButtonName@8", "StartRenderButtonName", "SaveViewportScreeenshotButton@8"},
         "save-file shot.png\n"},
        {"assign material",
         {"AssignMaterialButton@8", "SaveViewportScreeenshotButton@8"},
         "dialog MaterialSelectorDialog select MaterialsManagerViewTable white\npick part:1\n"
         "save-file shot.png\n"},
        {"material editor",
         {"MaterialEditorActionName@8", "SaveViewportScreeenshotButton@8"},
         "dialog VLR_MATERIAL_EDITOR press Close\nsave-file shot.png\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(m_dir / "shot.png");
        const RunResult run =
            runHost(arguments(c.presses, c.script,
                              {"--iterations", "2000", "--timeout", "120", "model.gltf", "out.png"}),
                    m_dir.path());
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_NE(run.err.find("pressed SaveViewportScreeenshotButton (Save Image) at 8 iterations"),
                  std::string::npos)
            << run.err;
        // The part's middle: lit in the finished image, and the same in the
        // screenshot; a frame taken before the new image had its passes is
        // black there.
        const Picture finished = readPicture(m_dir / "out.png");
        const Picture screenshot = readPicture(m_dir / "shot.png");
        ASSERT_EQ(screenshot.width, finished.width);
        ASSERT_EQ(screenshot.height, finished.height);
        ASSERT_GT(finished.luminance(16, 12), 20.0);
        for (int y = 10; y <= 14; ++y)
            for (int x = 13; x <= 19; ++x)
                EXPECT_NEAR(screenshot.luminance(x, y), finished.luminance(x, y), 4.0) << x << ", " << y;
    }
}

}  // namespace
}  // namespace host_test
