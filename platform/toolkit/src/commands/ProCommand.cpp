/*
 * C entry points for commands and ribbons. Each refuses null pointers with PRO_TK_BAD_INPUTS,
 * passes its work to host().commands(), and relies on hostCall to turn any HostError thrown there
 * into the status it answers.
 */
#include "protk/ProCommand.h"
#include "call/HostCall.h"
#include "ui/UiText.h"

using protk::host;
using protk::hostCall;

namespace {

// Wide file names are read as UTF-8 paths.
std::filesystem::path widePath(const wchar_t* name)
{
    return std::filesystem::path(protk::ui::toUtf8(name));
}

}  // namespace

extern "C" ProError ProCmdActionAdd(const char* name, uiCmdCmdActFn action, int priority,
                                    uiCmdAccessFn access, ProBoolean allowInNonActiveWindow,
                                    ProBoolean allowInAccessoryWindow, uiCmdCmdId* command)
{
    return hostCall(
        "ProCmdActionAdd",
        [&]() -> ProError {
            // Null callbacks are refused not here but by CommandTable::add, also with
            // PRO_TK_BAD_INPUTS; *command is written only after add succeeds.
            if (!name || !command) return PRO_TK_BAD_INPUTS;
            *command = host().commands().add(name, action, priority, access, allowInNonActiveWindow != 0,
                                             allowInAccessoryWindow != 0);
            return PRO_TK_NO_ERROR;
        },
        name, action, priority, access, allowInNonActiveWindow, allowInAccessoryWindow, command);
}

extern "C" ProError ProCmdDesignate(uiCmdCmdId command, const char* labelKey, const char* helpKey,
                                    const char* descriptionKey, const wchar_t* messageFile)
{
    return hostCall(
        "ProCmdDesignate",
        [&]() -> ProError {
            // designate resolves a relative messageFile against the text directory and lists it
            // among the application's files.
            if (!command || !labelKey || !helpKey || !descriptionKey || !messageFile)
                return PRO_TK_BAD_INPUTS;
            host().commands().designate(command, labelKey, helpKey, descriptionKey, widePath(messageFile));
            return PRO_TK_NO_ERROR;
        },
        command, labelKey, helpKey, descriptionKey, messageFile);
}

extern "C" ProError ProCmdIconSet(uiCmdCmdId command, const char* iconFile)
{
    return hostCall(
        "ProCmdIconSet",
        [&]() -> ProError {
            // iconFile is a narrow name; setIcon resolves it, reads it and checks that it starts
            // with the PNG signature.
            if (!command || !iconFile) return PRO_TK_BAD_INPUTS;
            host().commands().setIcon(command, iconFile);
            return PRO_TK_NO_ERROR;
        },
        command, iconFile);
}

extern "C" ProError ProRibbonDefinitionfileLoad(const wchar_t* file)
{
    return hostCall(
        "ProRibbonDefinitionfileLoad",
        [&]() -> ProError {
            if (!file) return PRO_TK_BAD_INPUTS;
            // The whole ribbon file is read and checked before any of its buttons is added.
            host().commands().loadRibbon(widePath(file));
            return PRO_TK_NO_ERROR;
        },
        file);
}
