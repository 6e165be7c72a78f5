#include "JsonRootMembers.h"

#include <algorithm>
#include <cstring>

#include <nlohmann/json.hpp>

namespace vlr_host {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::size_t skipBlanks(std::string_view text, std::size_t i)
{
    while (i < text.size() && isBlank(text[i])) ++i;
    return i;
}

// The index of the quote that closes the string whose text starts at i
// (the text's end when none does). Strings make most of a large file (its
// data URIs): the quotes are looked for, not every byte.
std::size_t stringEnd(std::string_view text, std::size_t i)
{
    while (i < text.size()) {
        const void* quote = std::memchr(text.data() + i, '"', text.size() - i);
        if (!quote) break;
        const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(quote) - text.data());
        // A quote after an odd number of backslashes is part of the string.
        std::size_t backslashes = 0;
        while (at - backslashes > i && text[at - backslashes - 1] == '\\') ++backslashes;
        if (backslashes % 2 == 0) return at;
        i = at + 1;
    }
    return text.size();
}

// Where the value that starts at i ends: at the comma or bracket after it
// on its own level.
std::size_t valueEnd(std::string_view text, std::size_t i)
{
    std::size_t depth = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            i = stringEnd(text, i + 1);
        } else if (c == '[' || c == '{') {
            ++depth;
        } else if (c == ']' || c == '}') {
            if (depth == 0) break;
            --depth;
        } else if (c == ',' && depth == 0) {
            break;
        }
    }
    return std::min(i, text.size());
}

}  // namespace

std::map<std::string, std::string_view, std::less<>> jsonRootMembers(
    std::string_view text, const std::vector<std::string_view>& names)
{
    std::map<std::string, std::string_view, std::less<>> found;
    std::size_t i = skipBlanks(text, 0);
    if (i == text.size() || text[i] != '{') return found;
    std::size_t depth = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '[' || c == '{') {
            ++depth;
        } else if (c == ']' || c == '}') {
            if (depth > 0) --depth;
        } else if (c == '"') {
            const std::size_t start = i + 1;
            i = stringEnd(text, start);
            if (depth != 1 || i >= text.size()) continue;
            const std::size_t colon = skipBlanks(text, i + 1);
            if (colon == text.size() || text[colon] != ':') continue;
            std::string_view key = text.substr(start, i - start);
            std::string decoded;
            if (key.find('\\') != std::string_view::npos) {
                // A key written with escapes names what it decodes to.
                const nlohmann::json word =
                    nlohmann::json::parse(text.begin() + start - 1, text.begin() + i + 1, nullptr, false);
                if (!word.is_string()) continue;
                decoded = word.get<std::string>();
                key = decoded;
            }
            if (std::find(names.begin(), names.end(), key) == names.end()) continue;
            const std::size_t value = skipBlanks(text, colon + 1);
            found[std::string(key)] = text.substr(value, valueEnd(text, value) - value);
        }
    }
    return found;
}

}  // namespace vlr_host
