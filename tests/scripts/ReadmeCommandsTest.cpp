// The README's commands run as typed from the repository's root: each names
// a program found there (or one the run command builds there) or on the
// path, and leaves no render for git to show.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/scripts/ScriptsTestSupport.h"

namespace {

using scripts_test::ScriptSandbox;

// The commands of the README's code blocks (indented by four blanks after a
// blank line), lines ending in a backslash joined with the next.
std::vector<std::string> readmeCommands()
{
    std::ifstream readme(std::filesystem::path(VLR_TEST_SOURCE_DIR) / "README.md");
    std::vector<std::string> commands;
    std::string line, previous;
    bool inBlock = false, continued = false;
    while (std::getline(readme, line)) {
        inBlock = line.rfind("    ", 0) == 0 && (previous.empty() || inBlock);
        previous = line;
        if (!inBlock) continue;
        std::string text = line.substr(line.find_first_not_of(' '));
        const bool continues = !text.empty() && text.back() == '\\';
        if (continues) text.pop_back();
        if (continued) {
            commands.back() += " " + text;
        } else {
            commands.push_back(text);
        }
        continued = continues;
    }
    return commands;
}

std::vector<std::string> words(const std::string& command)
{
    std::istringstream stream(command);
    std::vector<std::string> result;
    for (std::string word; stream >> word;) result.push_back(word);
    return result;
}

TEST(ReadmeCommandsTest, EachNamesAProgramFoundFromTheRoot)
{
    const std::vector<std::string> commands = readmeCommands();
    ASSERT_GE(commands.size(), 3u);
    // The root as the run command leaves it: the scripts and what it built.
    ScriptSandbox sandbox;
    ASSERT_EQ(sandbox.run("scripts/run --help").exitCode, 0);
    for (const std::string& command : commands) {
        const std::string program = words(command).front();
        if (program.find('/') == std::string::npos) {
            EXPECT_EQ(sandbox.run("command -v '" + program + "' > /dev/null").exitCode, 0)
                << program << " is not on the path, in: " << command;
        } else {
            EXPECT_EQ(access((sandbox.root() / program).c_str(), X_OK), 0)
                << program << " is not a program below the root, in: " << command;
        }
    }
}

TEST(ReadmeCommandsTest, RendersIntoTheRootAreIgnoredByGit)
{
    const std::string git = "git -C '" VLR_TEST_SOURCE_DIR "' ";
    if (std::system((git + "rev-parse --is-inside-work-tree > /dev/null 2>&1").c_str()) != 0)
        GTEST_SKIP() << "the sources are not a git work tree";
    int renders = 0;
    for (const std::string& command : readmeCommands()) {
        for (const std::string& word : words(command)) {
            if (word.find('/') != std::string::npos || word.size() < 4 ||
                word.compare(word.size() - 4, 4, ".png") != 0)
                continue;
            ++renders;
            EXPECT_EQ(std::system((git + "check-ignore -q '" + word + "'").c_str()), 0)
                << word << " would show in git status, from: " << command;
        }
    }
    EXPECT_GE(renders, 1);
}

}  // namespace
