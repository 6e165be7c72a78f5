/*
 * Turns the command line into HostOptions and builds the start-up arguments handed to the add-in.
 * parse walks the words once: words starting with '+' become pass-through arguments, '--' words
 * set options (their values checked by the parse helpers), and the rest are collected as file
 * arguments. It then requires exactly two file arguments and checks the image path the add-in will
 * write, which it finds through addInOption over startupArguments. Every failure is a HostError
 * with BadInput status.
 */
#include "HostOptions.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "HostError.h"
#include "QuotedWord.h"

namespace vlr_host {

namespace {

// Every command-line failure ends the run with BadInput.
HostError badArgument(const std::string& message)
{
    return HostError(ExitStatus::BadInput, message);
}

// Only digits are let through, so a sign, space or '+' is refused before strtoull sees it. ERANGE
// catches numbers beyond unsigned long long, and then the bounds apply: "--iterations 0" is below
// the minimum of 1 and is reported with both bounds.
unsigned long long parseCount(const std::string& option, const std::string& text, unsigned long long minimum,
                              unsigned long long maximum)
{
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        throw badArgument(option + " wants a whole number, not " + quotedWord(text));
    errno = 0;
    const unsigned long long value = std::strtoull(text.c_str(), nullptr, 10);
    if (errno == ERANGE || value < minimum || value > maximum)
        throw badArgument(option + " must be between " + std::to_string(minimum) + " and " +
                          std::to_string(maximum) + ", not " + quotedWord(text));
    return value;
}

double parseSeconds(const std::string& option, const std::string& text)
{
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(text.c_str(), &end);
    // The whole text must be consumed, so "5s" is refused; "inf" and "nan" parse but fail
    // isfinite, and 0 or a negative number is refused too.
    if (text.empty() || *end != '\0' || errno == ERANGE || !std::isfinite(value) || value <= 0.0)
        throw badArgument(option + " wants a positive number of seconds, not " + quotedWord(text));
    return value;
}

bool isZero(const std::string& digits)
{
    // An empty side is not zero, so "x600" falls through to parseCount and its "wants a whole
    // number" message.
    return !digits.empty() && digits.find_first_not_of('0') == std::string::npos;
}

// "WxH": both sides must be given; zero is refused with its own text.
void parseSize(const std::string& text, int& width, int& height)
{
    // The first 'x' or 'X' splits the text: "800X600" gives 800 and 600, while "800x600x2" leaves
    // "600x2" as the height, which parseCount refuses.
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string::npos) throw badArgument("--size wants WIDTHxHEIGHT, not " + quotedWord(text));
    const std::string widthText = text.substr(0, x);
    const std::string heightText = text.substr(x + 1);
    if (isZero(widthText) || isZero(heightText))
        throw badArgument("the window cannot have a zero size (--size " + quotedWord(text) + ")");
    constexpr unsigned long long largest = 16384;
    const unsigned long long w = parseCount("--size width", widthText, 1, largest);
    const unsigned long long h = parseCount("--size height", heightText, 1, largest);
    // The add-in refuses frames beyond this many pixels; say so here rather
    // than as a failed view inside the session.
    constexpr unsigned long long largestPixels = 8192ull * 8192ull;
    // Each side is at most 16384, so the product cannot overflow. For example, 8192x8192 gives
    // exactly 67108864 and is taken, while 16384x8192 is twice that and is refused.
    if (w * h > largestPixels)
        throw badArgument("the window is larger than the add-in renders: at most " +
                          std::to_string(largestPixels) + " pixels (8192x8192), not --size " +
                          quotedWord(text));
    // Both values are at most 16384, so they fit in an int.
    width = static_cast<int>(w);
    height = static_cast<int>(h);
}

// "COMMAND" or "COMMAND@N": command names hold no '@'.
PressedCommand parsePress(const std::string& text)
{
    PressedCommand press;
    // With no '@', substr(0, npos) keeps the whole text as the name. "@5" leaves an empty name and
    // is refused, and "Cmd@" hands an empty count to parseCount, which refuses it.
    const std::size_t at = text.rfind('@');
    press.name = text.substr(0, at);
    if (press.name.empty()) throw badArgument("--press wants a command name, not '" + text + "'");
    if (at != std::string::npos)
        press.afterIterations = parseCount("--press " + press.name + "@", text.substr(at + 1), 0,
                                           std::numeric_limits<std::uint32_t>::max());
    return press;
}

// The options, each with a value but those listed as flags.
constexpr const char* kValueOptions[] = {"--iterations", "--size",    "--environment",
                                         "--frames",     "--timeout", "--addin",
                                         "--profile",    "--press",   "--ui-script"};
// Both lists serve meantOption; only kValueOptions decides in parse whether a '--' name is known.
constexpr const char* kFlagOptions[] = {"--help", "--dump-dialogs"};

template <std::size_t N>
bool isOneOf(const char* const (&options)[N], const std::string& name)
{
    return std::find(std::begin(options), std::end(options), name) != std::end(options);
}

// The long option a word with a single dash means ("-iterations" or
// "-iterations=16": --iterations), if any.
std::optional<std::string> meantOption(const std::string& word)
{
    // The word gains one more dash: "-size=8x8" is checked as "--size", and "-x" as "--x", which
    // names no option.
    if (word.size() < 2 || word[0] != '-' || word[1] == '-') return std::nullopt;
    const std::string name = "-" + word.substr(0, word.find('='));
    if (isOneOf(kValueOptions, name) || isOneOf(kFlagOptions, name)) return name;
    return std::nullopt;
}

std::string keyOf(const std::string& argument)
{
    // The first character (the '+') is dropped and the key runs up to the first '='.
    // "+vlr_start_render" has no '=' and is its whole rest.
    const std::size_t equals = argument.find('=');
    return argument.substr(1, equals == std::string::npos ? std::string::npos : equals - 1);
}

}  // namespace

HostOptions HostOptions::parse(const std::vector<std::string>& arguments)
{
    HostOptions options;
    std::vector<std::string> positional;
    // Words with one dash that name no option: file names, unless the file
    // arguments do not add up, when they are named as the likely mistake.
    std::vector<std::string> dashWords;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // This test comes before the "--" test, so '+' words are taken as pass-through even after
        // "--". A lone "+" becomes a file argument.
        if (argument.size() > 1 && argument[0] == '+') {
            options.passThroughArguments.push_back(argument);
            continue;
        }
        // Only the first "--" ends the options; a later "--" is kept as a file argument.
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
            continue;
        }
        if (optionsEnded || argument.rfind("--", 0) != 0) {
            // A lone "-" has no second character and goes straight to the file arguments.
            if (!optionsEnded && argument.size() > 1 && argument[0] == '-') {
                if (const std::optional<std::string> meant = meantOption(argument))
                    throw badArgument("unknown option " + quotedWord(argument) + ": did you mean " + *meant +
                                      "? (a file whose name starts with '-' goes after '--')");
                // The word still counts as a file argument; it is blamed only if the file count
                // comes out wrong.
                dashWords.push_back(argument);
            }
            positional.push_back(argument);
            continue;
        }
        std::string name = argument;
        std::optional<std::string> value;
        // The split is at the first '=', so "--press=A=B" gives the value "A=B".
        if (const std::size_t equals = argument.find('='); equals != std::string::npos) {
            name = argument.substr(0, equals);
            value = argument.substr(equals + 1);
        }
        // A value given with '=' is ignored for both flags.
        if (name == "--help") {
            options.help = true;
            continue;
        }
        if (name == "--dump-dialogs") {
            options.dumpDialogs = true;
            continue;
        }
        // The name first: an unknown option takes no value, so that a
        // mistyped flag is not reported as one missing its value.
        if (!isOneOf(kValueOptions, name)) throw badArgument("unknown option " + quotedWord(name));
        if (!value) {
            // The next word is taken as the value whatever it looks like: "--size --help" hands
            // "--help" to parseSize.
            if (i + 1 >= arguments.size()) throw badArgument(name + " wants a value");
            value = arguments[++i];
        }
        // A repeated option overwrites the earlier value, except --press, which adds one command
        // per use.
        if (name == "--iterations") {
            options.iterations =
                static_cast<unsigned>(parseCount(name, *value, 1, std::numeric_limits<std::uint32_t>::max()));
        } else if (name == "--size") {
            parseSize(*value, options.width, options.height);
        } else if (name == "--frames") {
            options.frameLimit =
                static_cast<unsigned>(parseCount(name, *value, 1, std::numeric_limits<unsigned>::max()));
        } else if (name == "--timeout") {
            options.timeoutSeconds = parseSeconds(name, *value);
        } else if (name == "--addin") {
            options.addInPath = *value;
        } else if (name == "--environment") {
            options.environmentPath = *value;
        } else if (name == "--profile") {
            options.profileDirectory = *value;
        } else if (name == "--press") {
            options.pressedCommands.push_back(parsePress(*value));
        } else if (name == "--ui-script") {
            options.uiScriptPath = *value;
        }
    }
    // Help is returned before the file arguments are checked, so "--help" on its own is a complete
    // command line.
    if (options.help) return options;
    // "-model.gltf out.png" gives two file arguments and is taken, while "-model.gltf a b" gives
    // three and is reported as an unknown option, not as a wrong file count.
    if (positional.size() != 2 && !dashWords.empty())
        throw badArgument("unknown option " + quotedWord(dashWords.front()) +
                          ": options start with '--' (a file whose name starts with '-' goes after '--')");
    if (positional.size() != 2)
        throw badArgument("expected a model file and an output PNG path, got " +
                          std::to_string(positional.size()) + " file argument(s)");
    options.modelPath = positional[0];
    options.outputPath = positional[1];
    if (options.modelPath.empty()) throw badArgument("the model path is empty");
    if (options.outputPath.empty()) throw badArgument("the output path is empty");
    // The last image path the add-in is given is the one it writes.
    const std::string imagePath = *options.addInOption("vlr_save_image_path");
    // Both "+vlr_save_image_path" and "+vlr_save_image_path=" leave an empty path.
    if (imagePath.empty())
        throw badArgument("+vlr_save_image_path names no file: the add-in would write no image");
    // The add-in writes PNG whatever the name says.
    std::string extension = std::filesystem::path(imagePath).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension != ".png")
        throw badArgument("the image is always saved as PNG: its file name must end in .png, not " +
                          quotedWord(std::filesystem::path(imagePath).filename().string()));
    return options;
}

std::vector<std::string> HostOptions::startupArguments() const
{
    // The host's own entries come first so that a pass-through argument with the same key, placed
    // after them, is the one addInOption returns. outputPath is made absolute against the working
    // folder at the time of the call.
    std::vector<std::string> arguments = {
        "+vlr_start_render",
        "+vlr_max_iterations_count=" + std::to_string(iterations),
        "+vlr_save_image_path=" + std::filesystem::absolute(outputPath).string(),
    };
    arguments.insert(arguments.end(), passThroughArguments.begin(), passThroughArguments.end());
    return arguments;
}

std::optional<std::string> HostOptions::addInOption(const std::string& key) const
{
    std::optional<std::string> value;
    // Every argument is scanned and the last match wins; a key given without '=' yields an empty
    // string, and a key never given yields no value.
    for (const std::string& argument : startupArguments()) {
        if (keyOf(argument) != key) continue;
        const std::size_t equals = argument.find('=');
        value = equals == std::string::npos ? std::string() : argument.substr(equals + 1);
    }
    return value;
}

const char* usageText()
{
    // The --size limits in this text are the ones parseSize enforces: 16384 per side and 8192 x
    // 8192 pixels in all.
    return "usage: vlr_host [options] MODEL.gltf|MODEL.glb OUT.png [+key=value ...]\n"
           "\n"
           "Loads the render add-in the way the CAD host does, shows it the model in a\n"
           "graphics window and lets it render in batch mode until it saves OUT.png.\n"
           "\n"
           "options:\n"
           "  --iterations N      render passes before the image is saved (default 64)\n"
           "  --size WxH          window size in pixels (default 800x600): 1 to 16384 on a\n"
           "                      side and at most 67108864 pixels (8192x8192) in all\n"
           "  --environment FILE  an equirectangular image as image-based light: Radiance\n"
           "                      HDR (.hdr), PNG, JPEG or BMP, at most 8192x8192 pixels\n"
           "  --frames N          stop after N image requests\n"
           "  --timeout SECONDS   stop after this time\n"
           "  --addin PATH        the add-in library file, a relative PATH taken from the\n"
           "                      working folder (default: ../lib/vlr_creo.so next to\n"
           "                      this program)\n"
           "  --profile DIR       use DIR as the user profile (USERPROFILE) of the add-in\n"
           "  --press COMMAND[@N] press a ribbon command after the scene is shown (@N:\n"
           "                      once the image has N iterations); the add-in's commands:\n"
           "                      StartRenderButtonName, StopRenderButtonName,\n"
           "                      ViewPortSettingsName, MaterialEditorActionName,\n"
           "                      AssignMaterialButton, GltfExportButton,\n"
           "                      SaveViewportScreeenshotButton\n"
           "  --ui-script FILE    answers the dialogs, choosers and surface picks the\n"
           "                      pressed commands open (see the README)\n"
           "  --dump-dialogs      print each dialog's component tree as it opens\n"
           "  --help              this text\n"
           "  +key=value          a start-up argument passed to the add-in unchanged\n"
           "  --                  the words after it that start with '-' are file names\n";
}

}  // namespace vlr_host
