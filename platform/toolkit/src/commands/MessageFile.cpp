/*
 * Parses a message file line by line into a key-to-text map; the first malformed line throws, so
 * no partial object is made.
 */
#include "commands/MessageFile.h"

#include <sstream>

#include "call/HostError.h"
#include "commands/ApplicationFile.h"

namespace protk {

namespace {

std::string trimmed(const std::string& text)
{
    // Trimming \r as well lets files with CRLF line ends parse like LF ones.
    const auto begin = text.find_first_not_of(" \t\r");
    if (begin == std::string::npos) return {};
    const auto end = text.find_last_not_of(" \t\r");
    return text.substr(begin, end - begin + 1);
}

}  // namespace

MessageFile::MessageFile(const std::filesystem::path& path)
{
    std::istringstream file(readApplicationFile(path, kLargestMessageFile));
    for (std::string line; std::getline(file, line);) {
        const std::string content = trimmed(line);
        if (content.empty() || content[0] == '#') continue;
        const auto equals = content.find('=');
        require(equals != std::string::npos, PRO_TK_INVALID_FILE);
        const std::string key = trimmed(content.substr(0, equals));
        require(!key.empty(), PRO_TK_INVALID_FILE);
        // "TITLE = My Tool" stores "My Tool" under "TITLE", and "TITLE =" stores an empty text.
        // Only the first = splits the line, so a text may contain more of them.
        m_texts[key] = trimmed(content.substr(equals + 1));
    }
}

std::optional<std::string> MessageFile::text(const std::string& key) const
{
    const auto found = m_texts.find(key);
    if (found == m_texts.end()) return std::nullopt;
    return found->second;
}

}  // namespace protk
