// End to end through vlr_host: ribbon commands pressed after the scene is
// shown, their dialogs, choosers and surface picks answered by a UI script.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "HostTestSupport.h"
#include "tests/support/GltfValidation.h"

namespace host_test {
namespace {

// A model of two parts, and vlr_host run on it with a UI script.
class UiScriptRun {
protected:
    // Two white squares side by side, "left" and "right", facing the camera.
    void writeTwoParts()
    {
        // Both squares share the one material "white", so any colour that later shows on only one
        // square can only come from an assignment made by the script, not from the model.
        GltfBuilder builder;
        const int white = builder.material("white", {0.8, 0.8, 0.8});
        // A parent of -1 puts a node at the top, as the chain loop in the folding test also starts
        // from -1; the last triple moves each square 0.3 to its side of the centre.
        builder.node("left", -1, builder.quadMesh("left", 0.5, white), {-0.3, 0.0, 0.0});
        builder.node("right", -1, builder.quadMesh("right", 0.5, white), {0.3, 0.0, 0.0});
        builder.camera({0.0, 0.0, 2.0}, 40.0);
        builder.write(m_dir / "parts.gltf");
    }

    // Writes the script beside the model and hands vlr_host the relative name "answers.txt".
    // runHost starts the host in the temporary directory, so that name, "parts.gltf" and "out.png"
    // all resolve there, and the same name appears in the host's messages.
    RunResult run(const std::string& script, const std::vector<std::string>& presses,
                  std::vector<std::string> extra = {})
    {
        // Binary mode and a fresh file each call: the host reads exactly the bytes of the script,
        // including NUL, escape and non-UTF-8 bytes that some BadLineTest cases rely on.
        std::ofstream(m_dir / "answers.txt", std::ios::binary) << script;
        // The profile lives in the temporary directory, so each run makes its add-in folders
        // there; 64x48 is the size the picture assertions are written for.
        std::vector<std::string> arguments = {"--profile",    (m_dir / "profile").string(),
                                              "--size",       "64x48",
                                              "--iterations", "4",
                                              "--timeout",    "120",
                                              "--ui-script",  "answers.txt"};
        // Each command becomes its own "--press NAME" pair, kept in the order given.
        for (const std::string& command : presses) {
            arguments.push_back("--press");
            arguments.push_back(command);
        }
        // Extra options such as --dump-dialogs go after the presses but before the two positional
        // arguments, which must come last: model first, then output picture.
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        arguments.push_back("parts.gltf");
        arguments.push_back("out.png");
        return runHost(arguments, m_dir.path());
    }

    TemporaryDirectory m_dir;
};

// The run helper is a separate base so the parameterized fixtures below can share it with this
// plain fixture.
class UiScriptTest : public ::testing::Test, protected UiScriptRun {};

// A new material made in the editor from the template, coloured red in its
// parameters dialog, then assigned to the left part.
constexpr const char* RedOnTheLeft = R"(# the material editor
dialog VLR_MATERIAL_EDITOR select MaterialsLibraryView "Generic Material"
dialog VLR_MATERIAL_EDITOR select MaterialsManagerViewTable generic_matarial_1
dialog VLR_MATERIAL_EDITOR doubleclick MaterialsGraphView 110 110
dialog NodeParametersDialog type "input_color_green_Diffuse Color" 0
dialog NodeParametersDialog focusout "input_color_green_Diffuse Color"
dialog NodeParametersDialog type "input_color_blue_Diffuse Color" 0
dialog NodeParametersDialog focusout "input_color_blue_Diffuse Color"
dialog NodeParametersDialog close
dialog VLR_MATERIAL_EDITOR press Close
# the assignment
dialog MaterialSelectorDialog select MaterialsManagerViewTable generic_matarial_1
pick left:1
)";

TEST_F(UiScriptTest, AMaterialAssignedToOnePartShowsOnlyOnThatPart)
{
    writeTwoParts();
    // The editor is pressed first, so the material it makes exists when AssignMaterialButton opens
    // MaterialSelectorDialog, whose answer and the "pick left:1" line take it to the left square.
    const RunResult result = run(RedOnTheLeft, {"MaterialEditorActionName", "AssignMaterialButton"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const Picture picture = readPicture(m_dir / "out.png");
    ASSERT_EQ(picture.width, 64);
    // The squares' centres: a quarter of the width in from each side.
    const auto left = picture.at(picture.width / 2 - 10, picture.height / 2);
    const auto right = picture.at(picture.width / 2 + 10, picture.height / 2);
    // Lit and red: for example (120, 30, 30) passes, since 120 > 40 and 120 > 3 × 30 = 90.
    EXPECT_GT(left[0], 40) << "left part lit";
    EXPECT_GT(left[0], 3 * left[1]) << "left part red";
    EXPECT_GT(left[0], 3 * left[2]) << "left part red";
    EXPECT_GT(right[0], 40) << "right part lit";
    // Grey means the channels stay within 8 levels of each other, so the right square kept the
    // white material.
    EXPECT_NEAR(right[0], right[1], 8) << "right part unchanged (grey)";
    EXPECT_NEAR(right[0], right[2], 8) << "right part unchanged (grey)";
}

// Below the host's 25 levels, parts join the model at the 25th: a pick
// names their surfaces there, numbered on in the file's order.
TEST_F(UiScriptTest, APickNamesAFoldedPartByTheDeepestModelAndItsNumberThere)
{
    GltfBuilder builder;
    const int white = builder.material("white", {0.8, 0.8, 0.8});
    std::string path;
    int parent = -1;
    // Builds the chain a1 … a25, each the child of the one before, and the pick path beside it:
    // after level 3 the path is "a1/a2/a3", with no slash before the first name.
    for (int level = 1; level <= 25; ++level) {
        parent = builder.node("a" + std::to_string(level), parent);
        path += (level > 1 ? "/a" : "a") + std::to_string(level);
    }
    // "left" hangs directly under a25 and comes first in the file, so it is surface 1 of that
    // deepest model.
    builder.node("left", parent, builder.quadMesh("left", 0.5, white), {-0.3, 0.0, 0.0});
    int below = parent;
    // Four more levels, b26 … b29, push "right" below the host's limit; it is folded into a25 and
    // numbered after "left", so it becomes surface 2 there.
    for (int level = 26; level <= 29; ++level) below = builder.node("b" + std::to_string(level), below);
    builder.node("right", below, builder.quadMesh("right", 0.5, white), {0.3, 0.0, 0.0});
    builder.camera({0.0, 0.0, 2.0}, 40.0);
    builder.write(m_dir / "parts.gltf");

    std::string script = RedOnTheLeft;
    // Only the pick line changes, to "pick a1/…/a25:2"; every dialog answer is kept, so a red
    // right square shows the pick reached the folded part.
    script.replace(script.find("pick left:1"), std::string("pick left:1").size(), "pick " + path + ":2");
    const RunResult result = run(script, {"MaterialEditorActionName", "AssignMaterialButton"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const Picture picture = readPicture(m_dir / "out.png");
    const auto left = picture.at(picture.width / 2 - 10, picture.height / 2);
    const auto right = picture.at(picture.width / 2 + 10, picture.height / 2);
    EXPECT_GT(right[0], 40) << "right part lit";
    EXPECT_GT(right[0], 3 * right[1]) << "right part red";
    EXPECT_NEAR(left[0], left[1], 8) << "left part unchanged (grey)";
}

TEST_F(UiScriptTest, ADialogTheScriptDoesNotAnswerEndsTheRunWithAnError)
{
    writeTwoParts();
    // A script of one comment answers nothing; --dump-dialogs makes the host print each dialog's
    // tree to standard output as it opens, checked on the last lines.
    const RunResult result = run("# nothing\n", {"AssignMaterialButton"}, {"--dump-dialogs"});
    EXPECT_EQ(result.exitCode, 1) << result.err;
    EXPECT_NE(result.err.find("the UI script 'answers.txt' does not answer"), std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find("the dialog MaterialSelectorDialog was left open"), std::string::npos)
        << result.err;
    // The dialog's tree was printed as it opened.
    EXPECT_NE(result.out.find("dialog MaterialSelectorDialog opens:"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("Table MaterialsManagerViewTable"), std::string::npos) << result.out;
}

// A dialog left open says which one and how to answer it; the script's
// lines that name a dialog of a similar name are named as what was meant.
// The status the add-in was given for it, which it logs, is never shown
// bare, as if the add-in had met a real deadlock.
TEST_F(UiScriptTest, ADialogLeftOpenIsNamedWithHowToAnswerIt)
{
    writeTwoParts();
    // For each case every text in said must appear on standard error and notSaid must not.
    const struct {
        const char* name;
        const char* command;
        std::optional<std::string> script;
        std::vector<std::string> said;
        std::string notSaid;
    } cases[] = {
        {"settings without a script",
         "ViewPortSettingsName",
         std::nullopt,
         {"the command 'ViewPortSettingsName' asks the user, and no UI script answers",
          "the dialog SettingsDialog was left open: answer it with a UI script (--ui-script FILE)",
          "such as \"dialog SettingsDialog close\"", "--dump-dialogs shows",
          "\n  PRO_TK_E_DEADLOCK (how the host tells the add-in that nobody answered the dialog or pick "
          "above; not a deadlock)\n"},
         "nothing left to do"},
        {"material editor without a script",
         "MaterialEditorActionName",
         std::nullopt,
         {"the dialog VLR_MATERIAL_EDITOR was left open", "\"dialog VLR_MATERIAL_EDITOR close\""},
         "nothing left to do"},
        {"a misspelt name as the only line",
         "ViewPortSettingsName",
         "dialog SettingDialog close\n",
         {"the UI script 'answers.txt' does not answer",
          "the dialog SettingsDialog was left open with no line of the script left for it",
          "\n    answers.txt:1: dialog SettingDialog close (meant for SettingsDialog?)"},
         "nothing left to do"},
        {"another case and another dialog",
         "MaterialEditorActionName",
         "dialog MaterialSelectorDialog close\n# the editor\ndialog vlr_material_editor press Close\n",
         {"answers.txt:3: dialog vlr_material_editor press Close (meant for VLR_MATERIAL_EDITOR?)"},
         "answers.txt:1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // No --iterations here: each case is expected to end with status 1 before a picture
        // matters.
        std::vector<std::string> arguments = {
            "--profile", (m_dir / "profile").string(), "--size", "32x24", "--timeout", "120", "--press",
            c.command};
        // A case with no script runs without --ui-script at all, which is what the first two
        // cases' messages describe.
        if (c.script) {
            std::ofstream(m_dir / "answers.txt", std::ios::binary) << *c.script;
            arguments.insert(arguments.end(), {"--ui-script", "answers.txt"});
        }
        arguments.insert(arguments.end(), {"parts.gltf", "out.png"});
        const RunResult result = runHost(arguments, m_dir.path());
        EXPECT_EQ(result.exitCode, 1) << result.err;
        for (const std::string& text : c.said)
            EXPECT_NE(result.err.find(text), std::string::npos) << result.err;
        EXPECT_EQ(result.err.find(c.notSaid), std::string::npos) << result.err;
        // The status name may appear only with its explanation after it, as in the first case,
        // never alone at the end of a line.
        EXPECT_EQ(result.err.find("PRO_TK_E_DEADLOCK\n"), std::string::npos) << result.err;
    }
}

TEST_F(UiScriptTest, AnUnansweredSurfacePickEndsTheRunWithAnError)
{
    writeTwoParts();
    // The selector dialog is answered but the pick that follows is not, so the run ends counting
    // one unanswered pick.
    const RunResult result = run("dialog MaterialSelectorDialog select MaterialsManagerViewTable white\n",
                                 {"AssignMaterialButton"});
    EXPECT_EQ(result.exitCode, 1) << result.err;
    EXPECT_NE(result.err.find("1 surface pick(s) without an answer"), std::string::npos) << result.err;
}

// Answers the commands never asked for: each such line is named once the
// commands have run.
struct UnusedLineCase {
    const char* name;
    std::vector<std::string> presses;
    std::string script;
    std::vector<int> unusedLines;
};

// Lets gtest print a failing case by its name rather than as raw bytes.
std::ostream& operator<<(std::ostream& out, const UnusedLineCase& c)
{
    return out << c.name;
}

class UnusedLineTest : public ::testing::TestWithParam<UnusedLineCase>, protected UiScriptRun {};

TEST_P(UnusedLineTest, EndsTheRunNamingEachUnusedLine)
{
    writeTwoParts();
    const UnusedLineCase& c = GetParam();
    const RunResult result = run(c.script, c.presses);
    EXPECT_EQ(result.exitCode, 1) << result.err;
    EXPECT_NE(result.err.find("the UI script has lines that nothing used"), std::string::npos) << result.err;
    // Counts every mention of "answers.txt:" on standard error, so a line named that is not in
    // unusedLines, or a line named twice, fails the count.
    std::size_t named = 0;
    for (std::size_t at = result.err.find("answers.txt:"); at != std::string::npos;
         at = result.err.find("answers.txt:", at + 1))
        ++named;
    EXPECT_EQ(named, c.unusedLines.size()) << result.err;
    for (const int line : c.unusedLines)
        EXPECT_NE(result.err.find("answers.txt:" + std::to_string(line) + ": "), std::string::npos)
            << "line " << line << "\n"
            << result.err;
    // Unused lines end the run before rendering, so no picture may exist.
    EXPECT_FALSE(std::filesystem::exists(m_dir / "out.png")) << "the run went on to render";
}

// Shared pieces: the editor press, one line that answers it, and a selector answer followed by a
// pick of the left square.
const std::vector<std::string> kEditor = {"MaterialEditorActionName"};
const std::string kEditorClosed = "dialog VLR_MATERIAL_EDITOR press Close\n";
const std::string kLeftAssigned =
    "dialog MaterialSelectorDialog select MaterialsManagerViewTable white\n"
    "pick left:1\n";

// The parameter generator names each instance after its case, which gtest requires to be made of
// letters, digits and underscores, as these names are.
INSTANTIATE_TEST_SUITE_P(
    UiScript, UnusedLineTest,
    ::testing::Values(
        UnusedLineCase{
            "MisspeltDialogName", kEditor, kEditorClosed + "dialog VLR_MATERIAL_EDTIOR press Close\n", {2}},
        UnusedLineCase{"DialogThatNeverOpens",
                       {"AssignMaterialButton"},
                       kLeftAssigned + "dialog NodeParametersDialog close\n",
                       {3}},
        UnusedLineCase{"OneCloseTooMany",
                       kEditor,
                       "dialog VLR_MATERIAL_EDITOR close\ndialog VLR_MATERIAL_EDITOR close\n",
                       {2}},
        UnusedLineCase{"UnaskedSaveFile", kEditor, kEditorClosed + "save-file scene.gltf\n", {2}},
        UnusedLineCase{"UnaskedOpenFile", kEditor, kEditorClosed + "open-file texture.png\n", {2}},
        UnusedLineCase{"UnaskedColor", kEditor, kEditorClosed + "color 255 128 0\n", {2}},
        UnusedLineCase{"UnaskedPick", kEditor, "pick left:1\n" + kEditorClosed, {1}},
        UnusedLineCase{"OnePickTooMany", {"AssignMaterialButton"}, kLeftAssigned + "pick right:1\n", {3}},
        UnusedLineCase{
            "NoCommandPressed", {}, "# nothing asks\n" + kEditorClosed + "\ncolor cancel\n", {2, 4}}),
    [](const auto& info) { return std::string(info.param.name); });

// Lines vlr_host cannot use, named by file and line; the offending word is
// quoted short and escaped, so the message is one readable line.
struct BadLineCase {
    const char* name;
    std::vector<std::string> presses;
    std::string script;
    // A fragment that must appear in standard error; it may be only the start of the message.
    std::string message;
};

std::ostream& operator<<(std::ostream& out, const BadLineCase& c)
{
    return out << c.name;
}

class BadLineTest : public ::testing::TestWithParam<BadLineCase>, protected UiScriptRun {};

TEST_P(BadLineTest, EndsTheRunWithStatus1NamingTheLine)
{
    writeTwoParts();
    const BadLineCase& c = GetParam();
    const RunResult result = run(c.script, c.presses);
    EXPECT_EQ(result.exitCode, 1) << result.err;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    // Each long case puts a 100000-byte word in the script, so staying under 2000 bytes shows the
    // word was shortened when quoted.
    EXPECT_LT(result.err.size(), 2000u) << "the whole offending word printed";
}

const std::string kLongWord(100000, 'x');
// The shortened form: the first 80 characters, then "..." inside the quotes; LongNumber keeps "1"
// plus 79 x's for the same 80.
const std::string kQuotedLongWord = "'" + std::string(80, 'x') + "...'";

// The NUL case gives the string its length explicitly, since a literal with an embedded NUL would
// otherwise end at that byte.
INSTANTIATE_TEST_SUITE_P(
    UiScript, BadLineTest,
    ::testing::Values(
        BadLineCase{"UnknownLine", {}, "pick left:1\nwave hello\n", "answers.txt:2: unknown line 'wave'"},
        BadLineCase{"EmptySavePath", {}, "save-file \"\"\n", "answers.txt:1: the chosen path is empty"},
        BadLineCase{"EmptyOpenPath", {}, "open-file \"\"\n", "answers.txt:1: the chosen path is empty"},
        BadLineCase{"SavePathNotUtf8",
                    {},
                    "save-file \"a\xff.gltf\"\n",
                    "answers.txt:1: the chosen path 'a\\xFF.gltf' is not UTF-8 text"},
        BadLineCase{"OpenPathNotUtf8",
                    {},
                    "\nopen-file b\xc3(.png\n",
                    "answers.txt:2: the chosen path 'b\\xC3(.png' is not UTF-8 text"},
        BadLineCase{"LongWord", {}, kLongWord + " hello\n", "answers.txt:1: unknown line " + kQuotedLongWord},
        BadLineCase{"NulAndEscapeBytes",
                    {},
                    std::string("wa\0ve\x1b[2J hello\n", 15),
                    "answers.txt:1: unknown line 'wa\\x00ve\\x1B[2J' (expected dialog"},
        BadLineCase{"LongNumber",
                    {},
                    "color 1" + kLongWord + " 0 0\n",
                    "answers.txt:1: '1" + std::string(79, 'x') + "...' is not a whole number"},
        BadLineCase{"LongTextTypedIntoNoPanel",
                    {"AssignMaterialButton"},
                    "dialog MaterialSelectorDialog type NoSuchPanel " + kLongWord + "\n",
                    "type(MaterialSelectorDialog, NoSuchPanel, \"xxxxx"},
        BadLineCase{"LongUnusedLine",
                    {},
                    "dialog Nowhere type Panel " + kLongWord + "\n",
                    "answers.txt:1: dialog Nowhere type Panel xxxxx"}),
    [](const auto& info) { return std::string(info.param.name); });

// The example shipped with the program: it answers everything it is asked
// and nothing more; without the double click that opens the parameters
// dialog, the colour lines are left over and the run says so instead of
// rendering white blocks.
TEST_F(UiScriptTest, TheExampleScriptIsUsedUpAndOneMissingStepIsReported)
{
    // VLR_TEST_SOURCE_DIR is set at build time; the example script and its model are read from the
    // source tree, not copied.
    const std::filesystem::path examples = std::filesystem::path(VLR_TEST_SOURCE_DIR) / "examples";
    const std::vector<std::string> presses = {"--press", "MaterialEditorActionName", "--press",
                                              "AssignMaterialButton"};
    const auto runExample = [&](const std::filesystem::path& script) {
        std::vector<std::string> arguments = {"--profile",    (m_dir / "profile").string(),
                                              "--size",       "32x24",
                                              "--iterations", "1",
                                              "--timeout",    "120",
                                              "--ui-script",  script.string()};
        arguments.insert(arguments.end(), presses.begin(), presses.end());
        arguments.push_back((examples / "workbench.gltf").string());
        arguments.push_back((m_dir / "out.png").string());
        return runHost(arguments, m_dir.path());
    };
    // The unchanged example must be used up exactly and render, with status 0.
    const RunResult whole = runExample(examples / "assign_bearing_blocks.txt");
    EXPECT_EQ(whole.exitCode, 0) << whole.err;

    std::ifstream example(examples / "assign_bearing_blocks.txt");
    std::ofstream shortened(m_dir / "without_doubleclick.txt");
    std::vector<int> parameterLines;
    int number = 0;
    // Drops each double-click line and numbers the remaining lines as they stand in the shortened
    // file, recording the NodeParametersDialog lines by those new numbers, which are what the host
    // will report.
    for (std::string line; std::getline(example, line);) {
        if (line.find(" doubleclick ") != std::string::npos) continue;
        shortened << line << "\n";
        ++number;
        // rfind with a start of 0 only matches at position 0, so this tests that the line begins
        // with the prefix.
        if (line.rfind("dialog NodeParametersDialog ", 0) == 0) parameterLines.push_back(number);
    }
    // Closed before the run so the whole shortened script is flushed to disk when the host reads
    // it.
    shortened.close();
    // Without parameter lines the check below would pass having checked nothing.
    ASSERT_FALSE(parameterLines.empty());
    const RunResult result = runExample(m_dir / "without_doubleclick.txt");
    EXPECT_EQ(result.exitCode, 1) << result.err;
    EXPECT_NE(result.err.find("the UI script has lines that nothing used"), std::string::npos) << result.err;
    for (const int line : parameterLines)
        EXPECT_NE(result.err.find("without_doubleclick.txt:" + std::to_string(line) + ": "),
                  std::string::npos)
            << "line " << line << "\n"
            << result.err;
}

TEST_F(UiScriptTest, AChooserTheScriptDoesNotAnswerIsCancelled)
{
    writeTwoParts();
    // The export chooser gets no answer and is cancelled, which is no error: the run goes on and
    // renders.
    const RunResult result = run("# no answers\n", {"GltfExportButton"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(std::filesystem::exists(m_dir / "out.png"));
}

// An export through a link writes beside the file the link leads to; the
// model read through the same link finds its buffer there.
TEST_F(UiScriptTest, AModelExportedThroughALinkReadsBackThroughIt)
{
    writeTwoParts();
    std::filesystem::create_directory(m_dir / "real");
    // The link must lead to an existing file, here a placeholder JSON object, for the export
    // through it to land in real/.
    std::ofstream(m_dir / "real" / "real.gltf") << "{}";
    std::filesystem::create_symlink("real/real.gltf", m_dir / "link.gltf");
    const RunResult exported = run("save-file link.gltf\n", {"GltfExportButton"});
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    // The buffer lands beside the link's target, and the link itself is still a link rather than a
    // file written over it.
    ASSERT_TRUE(std::filesystem::exists(m_dir / "real" / "real.bin"));
    EXPECT_TRUE(std::filesystem::is_symlink(m_dir / "link.gltf"));

    // Read back through the same link with no script; the host names the model by the link's name
    // as given.
    const RunResult readBack = runHost({"--profile", (m_dir / "profile").string(), "--size", "32x24",
                                        "--iterations", "2", "--timeout", "60", "link.gltf", "back.png"},
                                       m_dir.path());
    EXPECT_EQ(readBack.exitCode, 0) << readBack.err;
    EXPECT_NE(readBack.err.find("link.gltf: "), std::string::npos) << readBack.err;
}

TEST_F(UiScriptTest, TheGltfExportCommandWritesAValidFile)
{
    const std::string missingValidator = gltf_validation::missingValidator();
    // An empty string means the validator is present; otherwise it says what is missing, and the
    // test stops instead of passing untested.
    ASSERT_TRUE(missingValidator.empty()) << missingValidator;
    writeTwoParts();
    const RunResult result = run("save-file exported.gltf\n", {"GltfExportButton"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    ASSERT_TRUE(std::filesystem::exists(m_dir / "exported.gltf"));
    // The validator's exit status 0 is taken as a valid glTF file, with its output shown on
    // failure.
    const auto validation = gltf_validation::validate({(m_dir / "exported.gltf").string()});
    EXPECT_EQ(validation.exitCode, 0) << validation.output;
}

}  // namespace
}  // namespace host_test
