// A ribbon definition file as the host reads it: tabs holding groups holding
// the buttons that place commands. The format, one entry per line:
//
//   tab NAME [LABEL]     starts a tab
//   group NAME [LABEL]   starts a group in the current tab
//   button COMMAND       places a command in the current group
//
// Names are single words; a label is the rest of the line. Blank lines and
// lines starting with "#" are comments.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace protk {

struct RibbonButton {
    std::string tab;
    std::string group;
    std::string command;
};

// A ribbon file places a few dozen commands; a larger file is not one.
constexpr std::uintmax_t kLargestRibbonFile = std::uintmax_t(1) << 20;

class RibbonFile {
public:
    // Throws HostError PRO_TK_CANT_OPEN for a file that cannot be read (also
    // one that is not a regular file or is larger than kLargestRibbonFile),
    // PRO_TK_INVALID_FILE for one that does not follow the format (an
    // unknown entry, a missing name, a group outside a tab, a button outside
    // a group, a file without buttons).
    explicit RibbonFile(const std::filesystem::path& path);

    // In file order.
    const std::vector<RibbonButton>& buttons() const { return m_buttons; }

private:
    std::vector<RibbonButton> m_buttons;
};

}  // namespace protk
