/*
 * Reads back what an add-in registered with the host (commands and their texts, ribbon buttons,
 * application files) through the toolkit's test queries, and runs commands by name. Every text
 * comes from a C function that reports its length when given a null buffer. A second call then
 * fills a buffer one byte longer, for the terminator. commandText and textList both follow that
 * two-call pattern.
 */
#include "creo_host/Commands.h"

#include "protk_testing/ProCommandTesting.h"

namespace creo_host {

namespace {

std::string commandText(const std::string& name, ProTestCommandText which)
{
    // The first call, with a null buffer, only sizes the string. The second call passes one extra
    // byte, so the terminator lands in the std::string's own trailing null slot.
    std::string text(ProTestCommandTextGet(name.c_str(), which, nullptr, 0), '\0');
    ProTestCommandTextGet(name.c_str(), which, text.data(), text.size() + 1);
    return text;
}

// The texts of a list the stand-in hands out one by one, each asked for its
// length first.
std::vector<std::string> textList(size_t count, size_t (*textAt)(size_t, char*, size_t))
{
    // Entries are read by index up to the count taken before the loop; a count of 0 gives an empty
    // vector.
    std::vector<std::string> texts(count);
    for (size_t index = 0; index < texts.size(); ++index) {
        texts[index].resize(textAt(index, nullptr, 0));
        textAt(index, texts[index].data(), texts[index].size() + 1);
    }
    return texts;
}

}  // namespace

void setTextDirectory(const std::filesystem::path& directory)
{
    ProTestTextDirectorySet(directory.string().c_str());
}

std::optional<RegisteredCommand> registeredCommand(const std::string& name)
{
    ProTestCommand record{};
    // Any failure, an unknown name included, reads as no command rather than as an error.
    if (ProTestCommandGet(name.c_str(), &record) != PRO_TK_NO_ERROR) return std::nullopt;
    RegisteredCommand command;
    command.id = record.id;
    command.action = record.action;
    command.access = record.access;
    command.priority = record.priority;
    // The host's int flags become bools, with any non-zero value as true.
    command.allowInNonActiveWindow = record.allowInNonActiveWindow != 0;
    command.allowInAccessoryWindow = record.allowInAccessoryWindow != 0;
    command.designated = record.designated != 0;
    command.label = commandText(name, PRO_TEST_COMMAND_LABEL);
    command.help = commandText(name, PRO_TEST_COMMAND_HELP);
    command.description = commandText(name, PRO_TEST_COMMAND_DESCRIPTION);
    command.labelKey = commandText(name, PRO_TEST_COMMAND_LABEL_KEY);
    command.helpKey = commandText(name, PRO_TEST_COMMAND_HELP_KEY);
    command.descriptionKey = commandText(name, PRO_TEST_COMMAND_DESCRIPTION_KEY);
    command.icon = commandText(name, PRO_TEST_COMMAND_ICON);
    return command;
}

std::vector<std::string> registeredCommandNames()
{
    return textList(ProTestCommandCount(), ProTestCommandNameAt);
}

std::vector<std::string> ribbonButtons()
{
    return textList(ProTestRibbonButtonCount(), ProTestRibbonButtonAt);
}

std::vector<std::filesystem::path> applicationFiles()
{
    // The narrow strings are converted to paths one by one.
    const std::vector<std::string> paths = textList(ProTestApplicationFileCount(), ProTestApplicationFileAt);
    return std::vector<std::filesystem::path>(paths.begin(), paths.end());
}

int runCommand(const std::string& name)
{
    // Returns the host's status unchecked.
    return ProTestCommandRun(name.c_str());
}

}  // namespace creo_host
