// The host's commands: what applications registered (callbacks, priority,
// flags, designation texts, icon), the ribbon buttons their definition files
// placed, and the application's text directory where the files named by the
// command calls are found.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "commands/RibbonFile.h"
#include "protk/ProCommand.h"

namespace protk {

struct CommandDesignation {
    std::string labelKey, helpKey, descriptionKey;
    std::string label, help, description;  // the message file's texts
};

struct Command {
    std::string name;
    uiCmdCmdId id = nullptr;
    uiCmdCmdActFn action = nullptr;
    uiCmdAccessFn access = nullptr;
    int priority = 0;
    bool allowInNonActiveWindow = false;
    bool allowInAccessoryWindow = false;
    std::optional<CommandDesignation> designation;
    std::string icon;  // file name as given; empty: none
};

class CommandTable {
public:
    // No commands, no ribbon buttons, the process's working directory as
    // text directory.
    void reset();

    void setTextDirectory(const std::filesystem::path& directory);
    // A relative file name in the text directory; an absolute one as it is.
    // Each is kept as one of the application's files.
    std::filesystem::path textFile(const std::filesystem::path& name);
    // The files looked up for the application (message files, icons,
    // ribbon files), once each, in the order first looked up.
    std::vector<std::filesystem::path> applicationFiles();

    // The calls behind ProCmdActionAdd, ProCmdDesignate, ProCmdIconSet and
    // ProRibbonDefinitionfileLoad, with their statuses (thrown as HostError).
    uiCmdCmdId add(const std::string& name, uiCmdCmdActFn action, int priority, uiCmdAccessFn access,
                   bool allowInNonActiveWindow, bool allowInAccessoryWindow);
    void designate(uiCmdCmdId id, const std::string& labelKey, const std::string& helpKey,
                   const std::string& descriptionKey, const std::filesystem::path& messageFile);
    void setIcon(uiCmdCmdId id, const std::string& iconFile);
    void loadRibbon(const std::filesystem::path& file);

    std::optional<Command> command(const std::string& name);
    // The registered names, in the order they were registered.
    std::vector<std::string> commandNames();
    std::vector<RibbonButton> ribbonButtons();

    // As the user runs the command: asks its access callback and runs its
    // action only when that answers ACCESS_AVAILABLE. PRO_TK_E_NOT_FOUND for
    // a command not registered, PRO_TK_CANT_ACCESS for one not available,
    // else the action's result. No lock is held while the callbacks run:
    // they may call the host.
    ProError run(const std::string& name);

private:
    Command& commandById(uiCmdCmdId id);

    std::mutex m_mutex;
    std::filesystem::path m_textDirectory;
    std::map<std::string, Command> m_commands;
    std::vector<RibbonButton> m_ribbon;
    std::vector<std::filesystem::path> m_applicationFiles;
    // Ids are never used again, not even after a reset, so an id kept from
    // before names no later command.
    std::uintptr_t m_lastId = 0;
};

}  // namespace protk
