/*
 * Reads a ribbon file into buttons, carrying the current tab and group from line to line; each
 * button takes both.
 */
#include "commands/RibbonFile.h"

#include <sstream>

#include "call/HostError.h"
#include "commands/ApplicationFile.h"

namespace protk {

RibbonFile::RibbonFile(const std::filesystem::path& path)
{
    std::istringstream file(readApplicationFile(path, kLargestRibbonFile));
    std::string tab;
    std::string group;
    for (std::string line; std::getline(file, line);) {
        std::istringstream words(line);
        std::string entry;
        // A line whose first word starts with '#' is a comment, even when indented.
        if (!(words >> entry) || entry[0] == '#') continue;
        std::string name;
        require(static_cast<bool>(words >> name), PRO_TK_INVALID_FILE);
        if (entry == "tab") {
            tab = name;
            // A new tab clears the group, so its buttons need a group line of their own.
            group.clear();
        } else if (entry == "group") {
            require(!tab.empty(), PRO_TK_INVALID_FILE);
            group = name;
        } else if (entry == "button") {
            require(!group.empty(), PRO_TK_INVALID_FILE);
            std::string rest;
            // Words after a tab or group name are ignored, but a button takes none: "button Run
            // now" is refused.
            require(!(words >> rest), PRO_TK_INVALID_FILE);
            m_buttons.push_back({tab, group, name});
        } else {
            throw HostError(PRO_TK_INVALID_FILE);
        }
    }
    require(!m_buttons.empty(), PRO_TK_INVALID_FILE);
}

}  // namespace protk
