// The UI script as a file: whatever stands under its name is read or
// refused at once, naming the file, so that a named pipe or a device never
// holds the host program.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "HostError.h"
#include "UiScript.h"
#include "tests/support/BoundedChild.h"
#include "tests/support/TemporaryDirectory.h"

namespace {

namespace fs = std::filesystem;

TEST(UiScriptFileTest, EveryKindOfFileIsReadOrRefusedAtOnce)
{
    test_support::TemporaryDirectory dir;
    const std::string line = "color 255 0 0\n";
    const std::uintmax_t largest = std::uintmax_t(16) << 20;
    const struct {
        const char* kind;
        std::function<fs::path()> make;
        // "read"; the reason a file is refused for; or "FILE:LINE" of a
        // refused line.
        const char* outcome;
    } cases[] = {
        {"named pipe",
         [&] {
             mkfifo((dir / "pipe.txt").c_str(), 0600);
             return dir / "pipe.txt";
         },
         "not a regular file"},
        {"endless device", [] { return fs::path("/dev/zero"); }, "not a regular file"},
        {"folder",
         [&] {
             fs::create_directory(dir / "folder.txt");
             return dir / "folder.txt";
         },
         "not a regular file"},
        {"oversized",
         [&] {
             std::ofstream(dir / "large.txt", std::ios::binary)
                 << line << "#" << std::string(largest - line.size(), ' ');
             return dir / "large.txt";
         },
         "larger than 16 MiB"},
        {"missing", [&] { return dir / "missing.txt"; }, "no such file"},
        {"empty",
         [&] {
             std::ofstream(dir / "empty.txt", std::ios::binary);
             return dir / "empty.txt";
         },
         "read"},
        {"damaged",
         [&] {
             std::ofstream(dir / "damaged.txt", std::ios::binary) << line << "color \"red\n";
             return dir / "damaged.txt";
         },
         "damaged.txt:2"},
        // As editors that mark UTF-8 save it: the mark is no part of the
        // first line.
        {"byte order mark",
         [&] {
             std::ofstream(dir / "marked.txt", std::ios::binary) << "\xEF\xBB\xBF" << line;
             return dir / "marked.txt";
         },
         "read"},
        {"largest",
         [&] {
             std::ofstream(dir / "full.txt", std::ios::binary)
                 << line << "#" << std::string(largest - line.size() - 1, ' ');
             return dir / "full.txt";
         },
         "read"},
    };
    for (const auto& c : cases) {
        const fs::path path = c.make();
        const auto outcome = test_support::runWithin(5, [&]() -> std::string {
            try {
                vlr_host::UiScript::load(path);
                return "read";
            } catch (const vlr_host::HostError& e) {
                return e.what();
            }
        });
        ASSERT_TRUE(outcome) << c.kind << ": the read did not end";
        const std::string expected = c.outcome;
        if (expected == "read") {
            EXPECT_EQ(*outcome, "read") << c.kind;
        } else if (expected.find(':') == std::string::npos) {
            // Refused as a file: named in full, with the reason.
            EXPECT_NE(outcome->find("cannot read the UI script " + path.string() + ": " + expected),
                      std::string::npos)
                << c.kind << ": " << *outcome;
        } else {
            EXPECT_NE(outcome->find(expected), std::string::npos) << c.kind << ": " << *outcome;
        }
    }
}

}  // namespace
