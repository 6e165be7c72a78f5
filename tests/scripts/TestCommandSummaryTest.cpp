// The test command's closing summary: one line per configuration and a
// total, true whether a configuration passes, fails its tests or does not
// build, and the command's status with it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "tests/scripts/ScriptsTestSupport.h"

namespace {

using scripts_test::ScriptSandbox;
using testing::ContainsRegex;
using testing::HasSubstr;
using testing::Not;

struct SummaryCase {
    const char* name;
    const char* plain;  // ctest's count, "RUN FAILED [SKIPPED [DISABLED]]", or "none"
    const char* sanitizers;
    const char* threads;
    const char* failingBuild;  // a build folder whose build fails, or ""
    int exitCode;
    std::vector<std::string> lines;  // the summary's lines, in order
};

void PrintTo(const SummaryCase& row, std::ostream* out)
{
    *out << row.name;
}

class TestCommandSummaryTest : public testing::TestWithParam<SummaryCase> {};

TEST_P(TestCommandSummaryTest, SumsUpEachConfigurationAndTheTotal)
{
    const SummaryCase& row = GetParam();
    ScriptSandbox sandbox;
    sandbox.write("ctest-build", row.plain);
    sandbox.write("ctest-build-asan", row.sanitizers);
    sandbox.write("ctest-build-tsan", row.threads);
    if (*row.failingBuild) sandbox.write(std::string("fail-build-") + row.failingBuild, "");

    const scripts_test::ScriptResult result = sandbox.run("scripts/test");
    EXPECT_EQ(result.exitCode, row.exitCode) << result.output;
    const std::size_t summary = result.output.rfind("scripts/test: summary\n");
    ASSERT_NE(summary, std::string::npos) << result.output;
    std::string expected = "scripts/test: summary\n";
    for (const std::string& line : row.lines) expected += "  " + line + "\n";
    EXPECT_EQ(result.output.substr(summary), expected);
    // The parallel rendering of a pass is raced under the thread sanitizer.
    if (std::string(row.failingBuild) != "build-tsan") {
        EXPECT_GE(std::atoi(sandbox.read("threads-build-tsan").c_str()), 4);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TestCommandSummaryTest,
    testing::Values(
        // The test skipped by design outside the thread sanitizer counts as
        // skipped, not passed.
        SummaryCase{"AllPass",
                    "10 0 1",
                    "9 0 1",
                    "3 0",
                    "",
                    0,
                    {"plain: 10 tests, 9 passed, 1 skipped, 0 failed",
                     "address and undefined-behaviour sanitizers: 9 tests, 8 passed, 1 skipped, 0 failed",
                     "thread sanitizer (threaded tests): 3 tests, 3 passed, 0 skipped, 0 failed",
                     "total: 22 tests, 20 passed, 2 skipped, 0 failed", "result: passed"}},
        // ctest leaves a disabled test out of its count and lists it among
        // the skipped ones, here before and after them.
        SummaryCase{"DisabledAmongSkipped",
                    "10 0 2 2",
                    "9 0 0 1",
                    "3 0",
                    "",
                    0,
                    {"plain: 10 tests, 8 passed, 2 skipped, 0 failed",
                     "address and undefined-behaviour sanitizers: 9 tests, 9 passed, 0 skipped, 0 failed",
                     "thread sanitizer (threaded tests): 3 tests, 3 passed, 0 skipped, 0 failed",
                     "total: 22 tests, 20 passed, 2 skipped, 0 failed", "result: passed"}},
        SummaryCase{"SanitizedTestsFail",
                    "10 0",
                    "9 2",
                    "3 0",
                    "",
                    1,
                    {"plain: 10 tests, 10 passed, 0 skipped, 0 failed",
                     "address and undefined-behaviour sanitizers: 9 tests, 7 passed, 0 skipped, 2 failed",
                     "thread sanitizer (threaded tests): 3 tests, 3 passed, 0 skipped, 0 failed",
                     "total: 22 tests, 20 passed, 0 skipped, 2 failed", "result: FAILED (2 tests failed)"}},
        SummaryCase{"PlainBuildFails",
                    "10 0",
                    "9 0",
                    "3 1",
                    "build",
                    1,
                    {"plain: the build failed, no tests ran",
                     "address and undefined-behaviour sanitizers: 9 tests, 9 passed, 0 skipped, 0 failed",
                     "thread sanitizer (threaded tests): 3 tests, 2 passed, 0 skipped, 1 failed",
                     "total: 12 tests, 11 passed, 0 skipped, 1 failed",
                     "result: FAILED (1 of 3 configurations did not build, 1 test failed)"}},
        // A build without tests, or a filter that matches none of them.
        SummaryCase{"PlainFindsNoTests",
                    "none",
                    "9 0",
                    "3 0",
                    "",
                    1,
                    {"plain: no tests ran: ctest found none (a filter that matches nothing, or a build with "
                     "VLR_BUILD_TESTS off)",
                     "address and undefined-behaviour sanitizers: 9 tests, 9 passed, 0 skipped, 0 failed",
                     "thread sanitizer (threaded tests): 3 tests, 3 passed, 0 skipped, 0 failed",
                     "total: 12 tests, 12 passed, 0 skipped, 0 failed",
                     "result: FAILED (1 of 3 configurations ran no tests)"}},
        SummaryCase{
            "ThreadedTestsAllSkip",
            "10 0",
            "9 0",
            "3 0 3",
            "",
            1,
            {"plain: 10 tests, 10 passed, 0 skipped, 0 failed",
             "address and undefined-behaviour sanitizers: 9 tests, 9 passed, 0 skipped, 0 failed",
             "thread sanitizer (threaded tests): 3 tests, 0 passed, 3 skipped, 0 failed: none of them ran",
             "total: 22 tests, 19 passed, 3 skipped, 0 failed",
             "result: FAILED (1 of 3 configurations ran no tests)"}}),
    [](const testing::TestParamInfo<SummaryCase>& info) { return std::string(info.param.name); });

// A step that prints nothing for 10 s gets a line saying it still runs and
// how far it got; the quick ones get none.
TEST(TestCommandProgressTest, ASilentStepIsReportedEveryTenSeconds)
{
    ScriptSandbox sandbox;
    sandbox.write("ctest-build", "10 0");
    sandbox.write("ctest-build-asan", "9 0");
    sandbox.write("ctest-build-tsan", "3 0");
    sandbox.write("ctest-wait-build", "13");

    const scripts_test::ScriptResult result = sandbox.run("scripts/test");
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_THAT(
        result.output,
        ContainsRegex("\nscripts/test: still testing \\(plain\\) after 0m1[0-2]s, 1 of 10 tests done\n"));
    EXPECT_THAT(result.output, Not(HasSubstr("still building")));
    EXPECT_THAT(result.output, Not(HasSubstr("still testing (address")));
}

}  // namespace
