// An application's message file: the texts its commands are designated with,
// by key. One "KEY = TEXT" per line (blanks around both trimmed); blank lines
// and lines starting with "#" are comments. A later line for a key replaces
// an earlier one.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace protk {

// An application's texts; a larger file is not a message file.
constexpr std::uintmax_t kLargestMessageFile = std::uintmax_t(1) << 20;

class MessageFile {
public:
    // Throws HostError PRO_TK_CANT_OPEN for a file that cannot be read (also
    // one that is not a regular file or is larger than kLargestMessageFile),
    // PRO_TK_INVALID_FILE for a line that is neither comment nor entry.
    explicit MessageFile(const std::filesystem::path& path);

    std::optional<std::string> text(const std::string& key) const;

private:
    std::map<std::string, std::string> m_texts;
};

}  // namespace protk
