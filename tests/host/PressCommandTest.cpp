// End to end: ribbon commands pressed by vlr_host after the scene is shown.
#include <gtest/gtest.h>

#include "HostTestSupport.h"

namespace host_test {
namespace {

RunResult pressAndRender(const TemporaryDirectory& dir, const std::vector<std::string>& presses)
{
    GltfBuilder builder;
    builder.node("part", -1, builder.quadMesh("quad", 0.5, builder.material("white", {1, 1, 1})));
    builder.write(dir / "model.gltf");
    std::vector<std::string> arguments = {
        "--profile", (dir / "profile").string(), "--size", "32x24", "--iterations", "2", "--timeout", "120"};
    for (const std::string& command : presses) {
        arguments.push_back("--press");
        arguments.push_back(command);
    }
    arguments.push_back("model.gltf");
    arguments.push_back("out.png");
    return runHost(arguments, dir.path());
}

}  // namespace

TEST(PressCommandTest, CommandsRunInTheGivenOrderAndTheRenderGoesOn)
{
    TemporaryDirectory dir;
    const RunResult run = pressAndRender(dir, {"StopRenderButtonName", "StartRenderButtonName"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const auto stop = run.err.find("pressed StopRenderButtonName (Stop Render)");
    const auto start = run.err.find("pressed StartRenderButtonName (Start Render)");
    ASSERT_NE(stop, std::string::npos) << run.err;
    ASSERT_NE(start, std::string::npos) << run.err;
    EXPECT_LT(stop, start);
    EXPECT_TRUE(std::filesystem::exists(dir / "out.png"));
}

TEST(PressCommandTest, AnUnknownCommandAmongThemEndsTheRunBeforeTheRest)
{
    TemporaryDirectory dir;
    const RunResult run =
        pressAndRender(dir, {"StopRenderButtonName", "NoSuchButton", "StartRenderButtonName"});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_NE(run.err.find("pressed StopRenderButtonName"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("unknown command 'NoSuchButton'"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("pressed StartRenderButtonName"), std::string::npos) << run.err;
}

}  // namespace host_test
