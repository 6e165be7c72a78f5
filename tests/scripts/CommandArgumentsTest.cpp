// The test and fuzz commands take only their own arguments: --help shows
// the usage and anything else they do not take is refused with status 2,
// both before anything is installed or built.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/scripts/ScriptsTestSupport.h"

namespace {

using scripts_test::ScriptSandbox;
using testing::HasSubstr;
using testing::StartsWith;

// The fuzz targets as the script's refusal messages list them, parentheses included.
constexpr const char* kTargets = "(HostModelFuzz SettingsFuzz UiScriptFuzz RibbonFileFuzz MessageFileFuzz)";

// One argument line for scripts/test or scripts/fuzz, the exit status it must give and how its
// output must begin.
struct RefusedCase {
    const char* command;
    int exitCode;
    std::string output;  // how the output begins
};

// Shows only the command line when gtest prints a parameter.
void PrintTo(const RefusedCase& row, std::ostream* out)
{
    *out << row.command;
}

class CommandArgumentsTest : public testing::TestWithParam<RefusedCase> {};

TEST_P(CommandArgumentsTest, UsageOrRefusalBeforeAnythingIsInstalledOrBuilt)
{
    const RefusedCase& row = GetParam();
    ScriptSandbox sandbox;
    // Each case runs in a new sandbox, so the call logs checked below hold only this command's
    // calls.
    const scripts_test::ScriptResult result = sandbox.run(row.command);
    EXPECT_EQ(result.exitCode, row.exitCode) << result.output;
    EXPECT_THAT(result.output, StartsWith(row.output));
    // Empty logs show that the script neither queried packages, ran cmake nor started a program
    // before it answered.
    EXPECT_EQ(sandbox.read("dpkg-query.calls"), "");
    EXPECT_EQ(sandbox.read("cmake.calls"), "");
    EXPECT_EQ(sandbox.read("programs.calls"), "");
}

const std::string kTestUsage = "usage: scripts/test\n";
const std::string kFuzzUsage = "usage: scripts/fuzz [SECONDS] [TARGET...]\n";
const std::string kFuzzUsageLine =
    "usage: scripts/fuzz [SECONDS] [TARGET...] (scripts/fuzz --help says more)\n";

// Help wins wherever it appears among the arguments; seconds must be a bare decimal within int
// range and must come before any target, and target names are case-sensitive.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandArgumentsTest,
    testing::Values(
        RefusedCase{"scripts/test --help", 0, kTestUsage}, RefusedCase{"scripts/test -h", 0, kTestUsage},
        RefusedCase{"scripts/test plain", 2,
                    "scripts/test: takes no arguments, not plain\n"
                    "usage: scripts/test (scripts/test --help says more)\n"},
        RefusedCase{"scripts/test -R Threaded", 2, "scripts/test: takes no arguments, not -R\n"},
        RefusedCase{"scripts/fuzz --help", 0, kFuzzUsage},
        RefusedCase{"scripts/fuzz 60 SettingsFuzz -h", 0, kFuzzUsage},
        RefusedCase{"scripts/fuzz abc", 2,
                    std::string("scripts/fuzz: abc is no target ") + kTargets +
                        ", nor a number of seconds\n" + kFuzzUsageLine},
        // Minutes are not seconds.
        RefusedCase{
            "scripts/fuzz 10m", 2,
            std::string("scripts/fuzz: 10m is no target ") + kTargets + ", nor a number of seconds\n"},
        RefusedCase{
            "scripts/fuzz 1.5", 2,
            std::string("scripts/fuzz: 1.5 is no target ") + kTargets + ", nor a number of seconds\n"},
        RefusedCase{"scripts/fuzz -5", 2,
                    std::string("scripts/fuzz: -5 is no target ") + kTargets + ", nor a number of seconds\n"},
        // libFuzzer would fuzz without end for 0, and takes an int.
        RefusedCase{"scripts/fuzz 0", 2,
                    "scripts/fuzz: SECONDS is a whole number from 1 to 2147483647, not 0\n" + kFuzzUsageLine},
        RefusedCase{"scripts/fuzz 2147483648 SettingsFuzz", 2,
                    "scripts/fuzz: SECONDS is a whole number from 1 to 2147483647, not 2147483648\n"},
        RefusedCase{"scripts/fuzz 60 SettingsFuzz settingsfuzz", 2,
                    std::string("scripts/fuzz: settingsfuzz is no target ") + kTargets + "\n"},
        RefusedCase{"scripts/fuzz SettingsFuzz 60", 2,
                    std::string("scripts/fuzz: 60 is no target ") + kTargets + "\n"}),
    [](const testing::TestParamInfo<RefusedCase>& info) {
        // Replaces each character that is not a letter or digit with '_', so "scripts/fuzz -5"
        // becomes scripts_fuzz__5; the names stay distinct for these cases.
        std::string name;
        for (const char c : std::string(info.param.command))
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

// A fuzz command line that must succeed, with the runs it must start.
struct FuzzCase {
    const char* command;
    std::vector<std::string> runs;  // each target run and its seconds, sorted
};

void PrintTo(const FuzzCase& row, std::ostream* out)
{
    *out << row.command;
}

// "TARGET SECONDS" for each fuzz program run, sorted: they start all at once.
std::vector<std::string> fuzzRuns(const std::string& calls)
{
    // Matches a logged program call and keeps its first word, the target, and the -max_total_time
    // value.
    static const std::regex call("^(\\w+) .* -max_total_time=(\\d+) .*$");
    std::vector<std::string> runs;
    std::istringstream lines(calls);
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        // A line that does not match is kept whole, so an unexpected call shows up in the
        // mismatch.
        runs.push_back(std::regex_match(line, match, call) ? match[1].str() + " " + match[2].str() : line);
    }
    // Sorting makes the comparison independent of the order in which the concurrent runs are
    // logged.
    std::sort(runs.begin(), runs.end());
    return runs;
}

class FuzzCommandTest : public testing::TestWithParam<FuzzCase> {};

TEST_P(FuzzCommandTest, FuzzesTheNamedTargetsForTheGivenSeconds)
{
    ScriptSandbox sandbox;
    // The real files that seed some targets.
    for (const char* file :
         {"examples/assign_bearing_blocks.txt", "resources/lumora_ribbonui.rbn", "resources/msg_user.txt"}) {
        // Creates each seed file's directories under the sandbox root before writing the file.
        std::filesystem::create_directories((sandbox.root() / file).parent_path());
        std::ofstream(sandbox.root() / file) << "seed";
    }
    const scripts_test::ScriptResult result = sandbox.run(GetParam().command);
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(fuzzRuns(sandbox.read("programs.calls")), GetParam().runs) << result.output;
}

// Sorted, to match fuzzRuns' sorted output.
const std::vector<std::string> kAllTargets = {"HostModelFuzz", "MessageFileFuzz", "RibbonFileFuzz",
                                              "SettingsFuzz", "UiScriptFuzz"};

// Expected runs when no target is named: every target, each for the same seconds.
std::vector<std::string> allFor(const std::string& seconds)
{
    std::vector<std::string> runs;
    for (const std::string& target : kAllTargets) runs.push_back(target + " " + seconds);
    return runs;
}

// Without seconds each run gets 60; "0600" is read as decimal 600, and a repeated target runs
// once.
INSTANTIATE_TEST_SUITE_P(
    Cases, FuzzCommandTest,
    testing::Values(FuzzCase{"scripts/fuzz 10 SettingsFuzz", {"SettingsFuzz 10"}},
                    FuzzCase{"scripts/fuzz UiScriptFuzz SettingsFuzz",
                             {"SettingsFuzz 60", "UiScriptFuzz 60"}},
                    // Leading zeros are no octal; a target named twice runs once.
                    FuzzCase{"scripts/fuzz 0600 HostModelFuzz HostModelFuzz", {"HostModelFuzz 600"}},
                    FuzzCase{"scripts/fuzz 2147483647 SettingsFuzz", {"SettingsFuzz 2147483647"}},
                    FuzzCase{"scripts/fuzz 5", allFor("5")}, FuzzCase{"scripts/fuzz", allFor("60")}),
    [](const testing::TestParamInfo<FuzzCase>& info) {
        std::string name;
        for (const char c : std::string(info.param.command))
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

}  // namespace
