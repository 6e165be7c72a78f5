// The command line of vlr_host.
#include <gtest/gtest.h>

#include "HostError.h"
#include "HostOptions.h"

namespace vlr_host {
namespace {

// Tests HostOptions::parse on whole argument lists. Options take their value joined with = or as
// the next word, two plain words become the model and output paths, and + words pass on to the
// add-in. Every refusal must be a HostError with ExitStatus::BadInput whose text gives the reason.
// The last test checks that the help text carries the limits and command names needed before a
// first run.
TEST(HostOptionsTest, OptionsTakeSeparateOrJoinedValuesAndPassPlusArgumentsOn)
{
    // Options, files and + arguments are interleaved, so position among them must not matter. The
    // second --press gives an iteration after @, while the first has none and gets 0.
    const HostOptions options =
        HostOptions::parse({"--iterations=5", "model.glb", "--size", "64x48", "+display_frame_rate=60",
                            "out.png", "+vlr_max_iterations_count=9", "--press", "StopRenderButtonName",
                            "--press=SaveViewportScreeenshotButton@5"});
    EXPECT_EQ(options.modelPath, "model.glb");
    EXPECT_EQ(options.outputPath, "out.png");
    EXPECT_EQ(options.iterations, 5u);
    EXPECT_EQ(options.width, 64);
    EXPECT_EQ(options.height, 48);
    ASSERT_EQ(options.pressedCommands.size(), 2u);
    EXPECT_EQ(options.pressedCommands[0].name, "StopRenderButtonName");
    EXPECT_EQ(options.pressedCommands[0].afterIterations, 0u);
    EXPECT_EQ(options.pressedCommands[1].name, "SaveViewportScreeenshotButton");
    EXPECT_EQ(options.pressedCommands[1].afterIterations, 5u);
    // Entries 0, 1 and 3 are checked: the start command first, then --iterations turned into
    // +vlr_max_iterations_count=5, then the user's first + argument as given.
    const std::vector<std::string> startup = options.startupArguments();
    ASSERT_EQ(startup.size(), 5u);
    EXPECT_EQ(startup[0], "+vlr_start_render");
    EXPECT_EQ(startup[1], "+vlr_max_iterations_count=5");
    EXPECT_EQ(startup[3], "+display_frame_rate=60");
    // The add-in takes the last of repeated keys.
    EXPECT_EQ(options.addInOption("vlr_max_iterations_count"), "9");
    // A key never given yields nullopt rather than an empty string.
    EXPECT_EQ(options.addInOption("workdir_path"), std::nullopt);
}

TEST(HostOptionsTest, BadCommandLinesAreRefusedWithTheirReason)
{
    // reason is a substring of the message, so several cases can share one. 16384x16384 is
    // 268435456 pixels, four times the 67108864 cap, though each side alone is allowed. The
    // twenty-digit height is reported as out of range rather than as unreadable.
    const struct {
        std::vector<std::string> arguments;
        const char* reason;
    } cases[] = {
        {{"model.gltf"}, "expected a model file and an output PNG path"},
        {{"--size", "64x0", "m.gltf", "o.png"}, "zero size"},
        {{"--size", "64", "m.gltf", "o.png"}, "WIDTHxHEIGHT"},
        {{"--size", "16384x16384", "m.gltf", "o.png"}, "at most 67108864 pixels"},
        {{"--size", "0x600", "m.gltf", "o.png"}, "zero size"},
        {{"--size", "16385x600", "m.gltf", "o.png"}, "--size width must be between 1 and 16384, not '16385'"},
        {{"--size", "800x99999999999999999999", "m.gltf", "o.png"},
         "--size height must be between 1 and 16384"},
        {{"--iterations", "0", "m.gltf", "o.png"}, "--iterations must be between 1"},
        {{"--timeout", "-3", "m.gltf", "o.png"}, "positive number of seconds"},
        {{"--frames"}, "--frames wants a value"},
        // An unknown option is named as such wherever it stands, even where
        // no word follows for a value.
        {{"--colour", "red", "m.gltf", "o.png"}, "unknown option '--colour'"},
        {{"--version"}, "unknown option '--version'"},
        {{"--helpp"}, "unknown option '--helpp'"},
        {{"m.gltf", "o.png", "--sizes"}, "unknown option '--sizes'"},
        {{"m.gltf", "o.png", "--sizes=64x48"}, "unknown option '--sizes'"},
        {{"--press", "@3", "m.gltf", "o.png"}, "--press wants a command name"},
        {{"--press", "Stop@", "m.gltf", "o.png"}, "--press Stop@ wants a whole number"},
        {{"--press", "Stop@-1", "m.gltf", "o.png"}, "--press Stop@ wants a whole number"},
        {{"m.gltf", "m.gltf"},
         "the image is always saved as PNG: its file name must end in .png, not 'm.gltf'"},
        {{"m.gltf", "o.png", "+vlr_save_image_path=dir/o.jpg"}, "must end in .png, not 'o.jpg'"},
        {{"m.gltf", "png"}, "must end in .png, not 'png'"},
        // A long option written with one dash is named, whatever follows.
        {{"-iterations", "16", "m.gltf", "o.png"},
         "unknown option '-iterations': did you mean --iterations?"},
        {{"-dump-dialogs", "m.gltf", "o.png"},
         "unknown option '-dump-dialogs': did you mean --dump-dialogs?"},
        {{"-size=64x48", "m.gltf", "o.png"}, "unknown option '-size=64x48': did you mean --size?"},
        // Another word with one dash, when the file arguments do not add up.
        {{"-v", "m.gltf", "o.png"}, "unknown option '-v': options start with '--'"},
        {{"-h"}, "unknown option '-h'"},
        {{"m.gltf", "--", "-m.gltf", "o.png"}, "got 3 file argument(s)"},
    };
    // A command line that parses is a failure. An exception other than HostError is not caught
    // here and fails the test as well.
    for (const auto& c : cases) {
        try {
            HostOptions::parse(c.arguments);
            ADD_FAILURE() << "accepted: " << c.reason;
        } catch (const HostError& e) {
            EXPECT_EQ(e.status(), ExitStatus::BadInput);
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
}

// File names may start with a dash: as two file arguments, and after "--"
// whatever they look like.
TEST(HostOptionsTest, FileNamesStartingWithADashAreTaken)
{
    // After --, words are files even when they begin with dashes, but + words are still passed on.
    // So +x=1 does not make a third file, and --help.png does not ask for help.
    const struct {
        std::vector<std::string> arguments;
        const char* model;
        const char* image;
    } cases[] = {
        {{"-model.gltf", "-out.png"}, "-model.gltf", "-out.png"},
        {{"--size", "64x48", "--", "-iterations", "--help.png", "+x=1"}, "-iterations", "--help.png"},
        {{"-", "out.png"}, "-", "out.png"},
    };
    for (const auto& c : cases) {
        const HostOptions options = HostOptions::parse(c.arguments);
        EXPECT_EQ(options.modelPath, c.model);
        EXPECT_EQ(options.outputPath, c.image);
        EXPECT_FALSE(options.help);
    }
}

// What a user needs before the first run: the size limits, every image
// format the environment light takes, and the commands --press takes.
TEST(HostOptionsTest, TheHelpGivesTheSizeLimitsTheEnvironmentFormatsAndTheCommands)
{
    // Each text is looked for in usageText(), and a miss prints the whole help. 67108864 is
    // 8192·8192, matching the pixel limit refused in the test above.
    const std::string help = usageText();
    for (const char* text :
         {"1 to 16384", "67108864 pixels (8192x8192)", "HDR (.hdr), PNG, JPEG or BMP",
          "StartRenderButtonName", "StopRenderButtonName", "ViewPortSettingsName", "MaterialEditorActionName",
          "AssignMaterialButton", "GltfExportButton", "SaveViewportScreeenshotButton"})
        EXPECT_NE(help.find(text), std::string::npos) << text << "\n" << help;
}

}  // namespace
}  // namespace vlr_host
