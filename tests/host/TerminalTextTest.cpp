// End to end: what vlr_host shows on the terminal from the model, the file
// system and the add-in's log is escaped, so that no escape sequence or
// broken character reaches the terminal, and lines of the log stay whole.
#include <gtest/gtest.h>

#include <fstream>

#include "HostTestSupport.h"

namespace host_test {
namespace {

// The first byte a terminal would take as a control or as a broken
// character: a control character other than the line end, a bidirectional
// control (U+202A to U+202E, U+2066 to U+2069), or a byte that is not part
// of well-formed UTF-8. None: the text is safe to show.
std::optional<std::size_t> unsafeByte(const std::string& text)
{
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            if ((byte < 0x20 && byte != '\n') || byte == 0x7F) return i;
            ++i;
            continue;
        }
        const std::size_t length = (byte & 0xE0) == 0xC0   ? 2
                                   : (byte & 0xF0) == 0xE0 ? 3
                                   : (byte & 0xF8) == 0xF0 ? 4
                                                           : 0;
        if (length == 0 || i + length > text.size()) return i;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return i;
        const std::string character = text.substr(i, length);
        if (character >= "\xE2\x80\xAA" && character <= "\xE2\x80\xAE") return i;
        if (character >= "\xE2\x81\xA6" && character <= "\xE2\x81\xA9") return i;
        i += length;
    }
    return std::nullopt;
}

class TerminalTextTest : public ::testing::Test {
protected:
    // The model's one part has a material of the given name.
    void writeModel(const std::string& materialName)
    {
        GltfBuilder builder;
        builder.node("part", -1,
                     builder.quadMesh("quad", 0.5, builder.material(materialName, {0.8, 0.8, 0.8})));
        builder.write(m_dir / "model.gltf");
    }

    RunResult run(const std::string& profile, const std::string& script,
                  const std::vector<std::string>& extra)
    {
        std::ofstream(m_dir / "answers.txt", std::ios::binary) << script;
        std::vector<std::string> arguments = {"--profile",    (m_dir / profile).string(),
                                              "--size",       "32x24",
                                              "--iterations", "2",
                                              "--timeout",    "60",
                                              "--ui-script",  "answers.txt"};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        arguments.insert(arguments.end(), {"model.gltf", "out.png"});
        return runHost(arguments, m_dir.path(), {{"TERM", "dumb"}});
    }

    TemporaryDirectory m_dir;
};

TEST_F(TerminalTextTest, ADialogsTreeShowsAMaterialsNameEscaped)
{
    // U+202E would show "paint" backwards.
    writeModel("\x1b[2J\x07\xE2\x80\xAEpaint");
    const RunResult result = run("profile", "dialog MaterialSelectorDialog close\n",
                                 {"--press", "AssignMaterialButton", "--dump-dialogs"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("\\x1B[2J\\x07\\xE2\\x80\\xAEpaint"), std::string::npos) << result.out;
    EXPECT_EQ(unsafeByte(result.out), std::nullopt) << result.out;
    EXPECT_EQ(unsafeByte(result.err), std::nullopt) << result.err;
}

// The add-in logs a path with control characters (a bidirectional one
// among them), in a profile whose name is not UTF-8; each record line is shown whole, well past 80
// characters.
TEST_F(TerminalTextTest, TheAddInsLogAndItsPathAreShownEscapedAndWhole)
{
    writeModel("paint");
    const std::string folder = "missing\x1b[2J\x07\xE2\x81\xA7" + std::string(100, 'x');
    const RunResult result =
        run("profile", "save-file \"" + folder + "/export.gltf\"\n", {"--press", "GltfExportButton"});
    EXPECT_EQ(result.exitCode, 3) << result.err;
    const std::string shown = "missing\\x1B[2J\\x07\\xE2\\x81\\xA7" + std::string(100, 'x') +
                              "/export.gltf\" was not written: I/O error";
    EXPECT_NE(result.err.find("the add-in's command 'GltfExportButton' failed"), std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find("the add-in logged ("), std::string::npos) << result.err;
    // Once in the command's failure, once in the log's report.
    const std::size_t first = result.err.find(shown);
    ASSERT_NE(first, std::string::npos) << result.err;
    EXPECT_NE(result.err.find(shown, first + 1), std::string::npos) << result.err;
    EXPECT_EQ(unsafeByte(result.err), std::nullopt) << result.err;
}

TEST_F(TerminalTextTest, AProfilePathThatIsNotUtf8IsShownEscaped)
{
    writeModel("paint");
    const RunResult result = run("profile\xff\x1b", "", {});
    // The add-in takes only UTF-8 paths.
    EXPECT_EQ(result.exitCode, 1) << result.err;
    EXPECT_NE(result.err.find("profile\\xFF\\x1B (--profile) has a name that is not UTF-8 text"),
              std::string::npos)
        << result.err;
    EXPECT_EQ(unsafeByte(result.err), std::nullopt) << result.err;
    EXPECT_EQ(unsafeByte(result.out), std::nullopt) << result.out;
}

}  // namespace
}  // namespace host_test
