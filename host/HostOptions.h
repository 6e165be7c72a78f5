// The command line of vlr_host.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vlr_host {

// A ribbon command to press, once the window's image has this many
// iterations ("COMMAND@N"; 0: as soon as the scene is shown).
struct PressedCommand {
    std::string name;
    std::uint64_t afterIterations = 0;
};

struct HostOptions {
    std::filesystem::path modelPath;
    std::filesystem::path outputPath;
    // Empty: the add-in next to the program's lib directory.
    std::filesystem::path addInPath;
    std::filesystem::path environmentPath;
    // Empty: the user's own profile (USERPROFILE, else HOME).
    std::filesystem::path profileDirectory;
    unsigned iterations = 64;
    int width = 800;
    int height = 600;
    unsigned frameLimit = 0;      // 0: none
    double timeoutSeconds = 0.0;  // 0: none
    std::vector<PressedCommand> pressedCommands;
    // Answers the dialogs, choosers and surface picks the commands open.
    std::filesystem::path uiScriptPath;
    // Prints each dialog's component tree as it opens.
    bool dumpDialogs = false;
    // "+key=value" arguments handed to the add-in unchanged.
    std::vector<std::string> passThroughArguments;
    bool help = false;

    // Throws HostError (BadInput) naming the offending argument.
    static HostOptions parse(const std::vector<std::string>& arguments);

    // The host's start-up arguments for the add-in: start the render, the
    // iteration count and the image path, then the pass-through arguments.
    std::vector<std::string> startupArguments() const;

    // The value the add-in will see for a start-up option key: the last
    // pass-through argument with that key, else the program's own.
    std::optional<std::string> addInOption(const std::string& key) const;
};

// The usage text printed for --help and after a command-line error.
const char* usageText();

}  // namespace vlr_host
