/*
 * Test hooks that read the host's registered commands, ribbon buttons and application files.
 * Counts and index-based getters copy text into caller buffers with the truncation rule of
 * copyText. ProTestCommandRun executes a command by name.
 */
#include <cstring>
#include <string>

#include "call/HostCall.h"
#include "protk_testing/ProCommandTesting.h"

using protk::hookCall;
using protk::hookValue;
using protk::host;

namespace {

// Copies at most size-1 chars plus a NUL and returns the full length, so a return at or above size
// means truncation; e.g. "Open" into size 3 gives "Op" and returns 4. A null buffer or size 0
// writes nothing, which lets a caller ask for the length first.
size_t copyText(const std::string& text, char* buffer, size_t size)
{
    if (buffer && size > 0) {
        const size_t copied = text.size() < size - 1 ? text.size() : size - 1;
        std::memcpy(buffer, text.data(), copied);
        buffer[copied] = '\0';
    }
    return text.size();
}

std::string commandText(const protk::Command& command, ProTestCommandText which)
{
    // The icon is kept even for commands without a designation; every other text needs one.
    if (which == PRO_TEST_COMMAND_ICON) return command.icon;
    if (!command.designation) return {};
    const protk::CommandDesignation& designation = *command.designation;
    switch (which) {
    case PRO_TEST_COMMAND_LABEL: return designation.label;
    case PRO_TEST_COMMAND_HELP: return designation.help;
    case PRO_TEST_COMMAND_DESCRIPTION: return designation.description;
    case PRO_TEST_COMMAND_LABEL_KEY: return designation.labelKey;
    case PRO_TEST_COMMAND_HELP_KEY: return designation.helpKey;
    case PRO_TEST_COMMAND_DESCRIPTION_KEY: return designation.descriptionKey;
    // An unknown selector yields empty text.
    default: return {};
    }
}

}  // namespace

extern "C" {

void ProTestTextDirectorySet(const char* directory)
{
    if (!directory) return;
    hookCall([&] { host().commands().setTextDirectory(directory); });
}

ProError ProTestCommandGet(const char* name, ProTestCommand* command)
{
    return hookCall([&]() -> ProError {
        if (!name || !command) return PRO_TK_BAD_INPUTS;
        const auto found = host().commands().command(name);
        if (!found) return PRO_TK_E_NOT_FOUND;
        command->id = found->id;
        command->action = found->action;
        command->access = found->access;
        command->priority = found->priority;
        // The flags become 0 or 1 for the C struct.
        command->allowInNonActiveWindow = found->allowInNonActiveWindow ? 1 : 0;
        command->allowInAccessoryWindow = found->allowInAccessoryWindow ? 1 : 0;
        command->designated = found->designation ? 1 : 0;
        return PRO_TK_NO_ERROR;
    });
}

size_t ProTestCommandCount(void)
{
    return hookValue(size_t{0}, [] { return host().commands().commandNames().size(); });
}

size_t ProTestCommandNameAt(size_t index, char* buffer, size_t size)
{
    // Cleared first, so an out-of-range index leaves an empty string.
    if (buffer && size > 0) buffer[0] = '\0';
    return hookValue(size_t{0}, [&] {
        // The list is fetched again here, so the index refers to it as it is now, not as it was at
        // the last count.
        const auto names = host().commands().commandNames();
        return index < names.size() ? copyText(names[index], buffer, size) : size_t{0};
    });
}

size_t ProTestCommandTextGet(const char* name, ProTestCommandText which, char* buffer, size_t size)
{
    if (buffer && size > 0) buffer[0] = '\0';
    return hookValue(size_t{0}, [&] {
        if (!name) return size_t{0};
        const auto found = host().commands().command(name);
        return found ? copyText(commandText(*found, which), buffer, size) : size_t{0};
    });
}

size_t ProTestRibbonButtonCount(void)
{
    return hookValue(size_t{0}, [] { return host().commands().ribbonButtons().size(); });
}

size_t ProTestRibbonButtonAt(size_t index, char* buffer, size_t size)
{
    if (buffer && size > 0) buffer[0] = '\0';
    return hookValue(size_t{0}, [&] {
        const auto buttons = host().commands().ribbonButtons();
        if (index >= buttons.size()) return size_t{0};
        const protk::RibbonButton& button = buttons[index];
        // Joins the three names with slashes; e.g. tab T, group G and command C give "T/G/C".
        return copyText(button.tab + "/" + button.group + "/" + button.command, buffer, size);
    });
}

size_t ProTestApplicationFileCount(void)
{
    return hookValue(size_t{0}, [] { return host().commands().applicationFiles().size(); });
}

size_t ProTestApplicationFileAt(size_t index, char* buffer, size_t size)
{
    if (buffer && size > 0) buffer[0] = '\0';
    return hookValue(size_t{0}, [&] {
        const auto files = host().commands().applicationFiles();
        // Paths are copied as their narrow string form.
        return index < files.size() ? copyText(files[index].string(), buffer, size) : size_t{0};
    });
}

ProError ProTestCommandRun(const char* name)
{
    // A null name is refused before reaching the host; otherwise the result of run is returned as
    // is.
    if (!name) return PRO_TK_BAD_INPUTS;
    return hookCall([&] { return host().commands().run(name); });
}

}  // extern "C"
