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
using testing::HasSubstr;

struct SummaryCase {
    const char* name;
    const char* plain;  // ctest's count, "RUN FAILED"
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
    testing::Values(SummaryCase{"AllPass",
                                "10 0",
                                "9 0",
                                "3 0",
                                "",
                                0,
                                {"plain: 10 tests, 10 passed, 0 failed",
                                 "address and undefined-behaviour sanitizers: 9 tests, 9 passed, 0 failed",
                                 "thread sanitizer (threaded tests): 3 tests, 3 passed, 0 failed",
                                 "total: 22 tests, 22 passed, 0 failed"}},
                    SummaryCase{"SanitizedTestsFail",
                                "10 0",
                                "9 2",
                                "3 0",
                                "",
                                1,
                                {"plain: 10 tests, 10 passed, 0 failed",
                                 "address and undefined-behaviour sanitizers: 9 tests, 7 passed, 2 failed",
                                 "thread sanitizer (threaded tests): 3 tests, 3 passed, 0 failed",
                                 "total: 22 tests, 20 passed, 2 failed"}},
                    SummaryCase{"PlainBuildFails",
                                "10 0",
                                "9 0",
                                "3 1",
                                "build",
                                1,
                                {"plain: the build failed, no tests ran",
                                 "address and undefined-behaviour sanitizers: 9 tests, 9 passed, 0 failed",
                                 "thread sanitizer (threaded tests): 3 tests, 2 passed, 1 failed",
                                 "total: 12 tests, 11 passed, 1 failed"}}),
    [](const testing::TestParamInfo<SummaryCase>& info) { return std::string(info.param.name); });

}  // namespace
