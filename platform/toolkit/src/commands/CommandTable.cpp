/*
 * Stores commands by name in one map behind one mutex, with the ribbon buttons and the list of
 * application files beside them. add hands out increasing ids, and the calls that take an id find
 * the command by a scan under the lock. designate, setIcon and loadRibbon read their files before
 * taking the lock, because textFile locks the same non-recursive mutex itself; they then check and
 * store in one locked step.
 */
#include "commands/CommandTable.h"

#include <algorithm>

#include "call/HostError.h"
#include "commands/ApplicationFile.h"
#include "commands/MessageFile.h"

namespace protk {

namespace {

// A ribbon icon is a small picture; a larger file is not one.
constexpr std::uintmax_t kLargestIconFile = std::uintmax_t(4) << 20;

}  // namespace

void CommandTable::reset()
{
    std::lock_guard lock(m_mutex);
    // An empty path leaves relative names relative in textFile, so they resolve against the
    // working directory. m_lastId is left as it is.
    m_textDirectory.clear();
    m_commands.clear();
    m_ribbon.clear();
    m_applicationFiles.clear();
}

void CommandTable::setTextDirectory(const std::filesystem::path& directory)
{
    std::lock_guard lock(m_mutex);
    m_textDirectory = directory;
}

std::filesystem::path CommandTable::textFile(const std::filesystem::path& name)
{
    std::lock_guard lock(m_mutex);
    // With text directory "app/text", "msg.txt" gives "app/text/msg.txt". The file is listed even
    // when it later turns out missing or unreadable.
    std::filesystem::path file = name.is_absolute() ? name : m_textDirectory / name;
    if (std::find(m_applicationFiles.begin(), m_applicationFiles.end(), file) == m_applicationFiles.end())
        m_applicationFiles.push_back(file);
    return file;
}

std::vector<std::filesystem::path> CommandTable::applicationFiles()
{
    std::lock_guard lock(m_mutex);
    return m_applicationFiles;
}

uiCmdCmdId CommandTable::add(const std::string& name, uiCmdCmdActFn action, int priority,
                             uiCmdAccessFn access, bool allowInNonActiveWindow, bool allowInAccessoryWindow)
{
    // Inputs are checked before the lock, and the name before the id is counted, so a refused add
    // uses up no id.
    require(!name.empty() && action && access, PRO_TK_BAD_INPUTS);
    std::lock_guard lock(m_mutex);
    require(m_commands.count(name) == 0, PRO_TK_E_ALREADY_EXISTS);
    Command command;
    command.name = name;
    // Pre-increment makes the first id 1, so no registered id is null, the value the C calls
    // refuse.
    command.id = reinterpret_cast<uiCmdCmdId>(++m_lastId);
    command.action = action;
    command.access = access;
    command.priority = priority;
    command.allowInNonActiveWindow = allowInNonActiveWindow;
    command.allowInAccessoryWindow = allowInAccessoryWindow;
    return m_commands.emplace(name, std::move(command)).first->second.id;
}

Command& CommandTable::commandById(uiCmdCmdId id)
{
    // The caller must hold m_mutex; the scan is linear because the map is keyed by name.
    for (auto& [name, command] : m_commands)
        if (command.id == id) return command;
    throw HostError(PRO_TK_E_NOT_FOUND);
}

void CommandTable::designate(uiCmdCmdId id, const std::string& labelKey, const std::string& helpKey,
                             const std::string& descriptionKey, const std::filesystem::path& messageFile)
{
    // The file is read and all three keys looked up before the id is checked, so an unknown id
    // with a missing file answers PRO_TK_CANT_OPEN, not PRO_TK_E_NOT_FOUND.
    const MessageFile messages(textFile(messageFile));
    CommandDesignation designation{labelKey, helpKey, descriptionKey, {}, {}, {}};
    const auto lookUp = [&](const std::string& key) {
        const auto text = messages.text(key);
        // A key absent from the file fails the whole call and leaves any earlier designation in
        // place.
        require(text.has_value(), PRO_TK_MSG_NOT_FOUND);
        return *text;
    };
    designation.label = lookUp(labelKey);
    designation.help = lookUp(helpKey);
    designation.description = lookUp(descriptionKey);
    std::lock_guard lock(m_mutex);
    commandById(id).designation = std::move(designation);
}

void CommandTable::setIcon(uiCmdCmdId id, const std::string& iconFile)
{
    {
        std::lock_guard lock(m_mutex);
        // Checked first so an unknown id fails before the icon is read, and checked again below
        // because the lock is released during the read.
        commandById(id);
    }
    const std::string icon = readApplicationFile(textFile(iconFile), kLargestIconFile, PRO_TK_E_NOT_FOUND);
    static constexpr char kPngSignature[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
    require(icon.size() >= sizeof kPngSignature && std::equal(kPngSignature, kPngSignature + 8, icon.begin()),
            PRO_TK_INVALID_FILE);
    std::lock_guard lock(m_mutex);
    commandById(id).icon = iconFile;
}

void CommandTable::loadRibbon(const std::filesystem::path& file)
{
    const RibbonFile ribbon(textFile(file));
    std::lock_guard lock(m_mutex);
    // The whole file or nothing.
    for (const RibbonButton& button : ribbon.buttons())
        require(m_commands.count(button.command) == 1, PRO_TK_E_NOT_FOUND);
    m_ribbon.insert(m_ribbon.end(), ribbon.buttons().begin(), ribbon.buttons().end());
}

std::optional<Command> CommandTable::command(const std::string& name)
{
    std::lock_guard lock(m_mutex);
    const auto found = m_commands.find(name);
    if (found == m_commands.end()) return std::nullopt;
    return found->second;
}

std::vector<std::string> CommandTable::commandNames()
{
    std::lock_guard lock(m_mutex);
    std::vector<const Command*> commands;
    for (const auto& [name, command] : m_commands) commands.push_back(&command);
    // Ids count up as commands are registered.
    std::sort(commands.begin(), commands.end(), [](const Command* a, const Command* b) {
        return reinterpret_cast<std::uintptr_t>(a->id) < reinterpret_cast<std::uintptr_t>(b->id);
    });
    std::vector<std::string> names;
    for (const Command* command : commands) names.push_back(command->name);
    return names;
}

std::vector<RibbonButton> CommandTable::ribbonButtons()
{
    std::lock_guard lock(m_mutex);
    return m_ribbon;
}

ProError CommandTable::run(const std::string& name)
{
    // Working on a copy means an add or reset made from inside a callback cannot change the
    // command being called.
    const std::optional<Command> found = command(name);
    if (!found) return PRO_TK_E_NOT_FOUND;
    // The application's callbacks are C functions: an exception leaving one
    // ends the host, as it would end the CAD host.
    const auto access = [&]() noexcept {
        return found->access(0);
    };
    const auto action = [&]() noexcept {
        return found->action(found->id, nullptr, nullptr);
    };
    if (access() != ACCESS_AVAILABLE) return PRO_TK_CANT_ACCESS;
    return action();
}

}  // namespace protk
