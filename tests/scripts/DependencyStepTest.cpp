// What the dependency step installs for the run command and for the tests,
// where the npm registry cannot be reached.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/scripts/ScriptsTestSupport.h"

namespace {

using scripts_test::ScriptSandbox;
using testing::HasSubstr;

// The run command renders with a failing npm first on the path and the
// test-only packages missing: it neither asks npm nor installs them.
TEST(DependencyStepTest, RunNeedsNothingOnlyTheTestsNeed)
{
    ScriptSandbox sandbox;
    sandbox.write("absent", "libgtest-dev\nlibgmock-dev\nlibbenchmark-dev\n");
    const scripts_test::ScriptResult result = sandbox.run("scripts/run examples/workbench.gltf render.png");
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_THAT(result.output, HasSubstr("vlr_host examples/workbench.gltf render.png"));
    EXPECT_EQ(sandbox.read("npm.calls"), "");
    EXPECT_EQ(sandbox.read("apt-get.calls"), "");
}

// For the tests the same step installs the test-only packages, and a
// validator npm cannot fetch is a warning naming the tests that need it.
TEST(DependencyStepTest, TestsGetTheirPackagesAndAWarningWithoutTheValidator)
{
    ScriptSandbox sandbox;
    sandbox.write("absent", "libgtest-dev\n");
    const scripts_test::ScriptResult result = sandbox.run("scripts/install-deps --tests");
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_THAT(sandbox.read("apt-get.calls"),
                HasSubstr("install -y -qq --no-install-recommends libgtest-dev\n"));
    EXPECT_THAT(sandbox.read("npm.calls"), HasSubstr("gltf-validator@"));
    EXPECT_THAT(result.output, HasSubstr("npm ERR!"));
    EXPECT_THAT(result.output,
                HasSubstr("warning: the glTF validator could not be installed; the export tests "
                          "need it"));
}

}  // namespace
