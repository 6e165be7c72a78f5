// The run command's build, whose lines go to its log only, says every 10 s
// that it is still running and how far it got, however busy its log, as the
// test command's steps do; none of those lines reach the standard output,
// which is vlr_host's.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "tests/scripts/ScriptsTestSupport.h"

namespace {

using scripts_test::ScriptSandbox;
using testing::ContainsRegex;

TEST(WatchedStepTest, TheRunCommandsBuildIsReportedOnTheStandardErrorWhileItPrints)
{
    ScriptSandbox sandbox;
    // A line a second in the build's log: never 10 s without one.
    sandbox.write("cmake-wait-build-release", "15");
    const scripts_test::ScriptResult result =
        sandbox.run("bash -c 'scripts/run examples/workbench.gltf render.png >\"$SANDBOX/stdout\"'");
    EXPECT_EQ(result.exitCode, 0) << result.output;
    // How far the build had got by then, not where it started (42%).
    EXPECT_THAT(result.output,
                ContainsRegex("\nscripts/run: still building after 0m1[0-4]s, (4[3-9]|5[0-7])% built\n"));
    EXPECT_EQ(sandbox.read("stdout"), "vlr_host examples/workbench.gltf render.png\n");
}

}  // namespace
