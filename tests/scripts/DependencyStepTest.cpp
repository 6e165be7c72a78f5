// What the dependency step installs for the run command and for the tests,
// where the npm registry cannot be reached, and what it says when an
// install fails.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "tests/scripts/ScriptsTestSupport.h"

namespace {

using scripts_test::ScriptSandbox;
using testing::HasSubstr;
using testing::Not;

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

// Where node and npm are missing, the tests' step installs Debian's; the
// validator then comes with that npm.
TEST(DependencyStepTest, TestsGetNodeAndNpmWhereTheyAreMissing)
{
    ScriptSandbox sandbox;
    sandbox.onlySystemPrograms({"bash", "cat", "dirname", "grep", "id", "mkdir", "sed"});
    std::filesystem::remove(sandbox.tools() / "node");
    std::filesystem::remove(sandbox.tools() / "npm");
    const scripts_test::ScriptResult result = sandbox.run("scripts/install-deps --tests");
    EXPECT_THAT(sandbox.read("apt-get.calls"),
                HasSubstr("install -y -qq --no-install-recommends nodejs npm\n"));
    // The stand-in apt-get installs nothing: the validator cannot follow.
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_THAT(result.output, HasSubstr("npm not found, so the glTF validator is not installed"));
    EXPECT_THAT(result.output, HasSubstr("warning: the glTF validator could not be installed"));
}

struct FailedStep {
    const char* name;
    const char* failing;  // the apt-get command that fails
    const char* message;
};

void PrintTo(const FailedStep& step, std::ostream* out)
{
    *out << step.name;
}

class DependencyStepFailureTest : public testing::TestWithParam<FailedStep> {};

// A failed install inside the run command names its step, what is still
// missing and what to do, besides the package tool's own line; nothing is
// built or run.
TEST_P(DependencyStepFailureTest, NamesTheStepAndWhatToDo)
{
    ScriptSandbox sandbox;
    sandbox.write("absent", "libembree-dev\nlibtbb-dev\n");
    sandbox.write("apt-get-fails", GetParam().failing);
    const scripts_test::ScriptResult result = sandbox.run("scripts/run examples/workbench.gltf render.png");
    EXPECT_EQ(result.exitCode, 1) << result.output;
    EXPECT_THAT(result.output, HasSubstr("E: Could not "));
    EXPECT_THAT(result.output, HasSubstr(std::string("scripts/install-deps: ") + GetParam().message +
                                         " failed (status 100); still missing: libembree-dev libtbb-dev\n"));
    EXPECT_THAT(result.output,
                HasSubstr("Mend that and run the command again, or install them yourself: sudo "
                          "apt-get install libembree-dev libtbb-dev\n"));
    EXPECT_THAT(result.output, Not(HasSubstr("vlr_host")));
}

INSTANTIATE_TEST_SUITE_P(
    Steps, DependencyStepFailureTest,
    testing::Values(FailedStep{"Update", "update", "updating the package lists (apt-get update)"},
                    FailedStep{"Install", "install", "installing the Debian packages (apt-get install)"}),
    [](const testing::TestParamInfo<FailedStep>& info) { return std::string(info.param.name); });

}  // namespace
