// C++ control of the headless host's commands for tests and the host
// program: the application's text directory, what the add-in registered,
// the ribbon's buttons, and pressing a command as the user does.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "protk/ProCommand.h"

namespace creo_host {

struct RegisteredCommand {
    uiCmdCmdId id = nullptr;
    uiCmdCmdActFn action = nullptr;
    uiCmdAccessFn access = nullptr;
    int priority = 0;
    bool allowInNonActiveWindow = false;
    bool allowInAccessoryWindow = false;
    bool designated = false;
    std::string label, help, description;  // from the message file
    std::string labelKey, helpKey, descriptionKey;
    std::string icon;  // empty: none
};

// Where the host finds the add-in's message file, icons and ribbon file.
void setTextDirectory(const std::filesystem::path& directory);

std::optional<RegisteredCommand> registeredCommand(const std::string& name);
// The names of the registered commands, in the order they were registered.
std::vector<std::string> registeredCommandNames();

// "TAB/GROUP/COMMAND" for each button the loaded ribbon files placed.
std::vector<std::string> ribbonButtons();

// The files the host looked up for the add-in in its text directory
// (message files, icons, ribbon files), once each.
std::vector<std::filesystem::path> applicationFiles();

// The user presses the command: it runs only when its access callback
// reports it available. PRO_TK_E_NOT_FOUND for an unknown command,
// PRO_TK_CANT_ACCESS for one not available, else the action's result.
int runCommand(const std::string& name);

}  // namespace creo_host
