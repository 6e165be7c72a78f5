#include "QuotedWord.h"

#include <cstdint>
#include <cstdio>

namespace vlr_host {

namespace {

// The length of the well-formed UTF-8 character at the start of text; 0 for
// a byte that does not start one.
std::size_t utf8Length(std::string_view text)
{
    const auto lead = static_cast<std::uint8_t>(text[0]);
    std::size_t length = 0;
    char32_t c = 0;
    char32_t minimum = 0;
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, c = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, c = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, c = lead & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    if (length > text.size()) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<std::uint8_t>(text[k]);
        if ((next & 0xC0) != 0x80) return 0;
        c = (c << 6) | (next & 0x3F);
    }
    const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
    // C1 control characters steer terminals as the C0 ones do; the
    // bidirectional embeddings, overrides and isolates reorder what follows
    // them, so that a path could show as another.
    const bool control = c >= 0x80 && c <= 0x9F;
    const bool bidi = (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
    if (c < minimum || c > 0x10FFFF || surrogate || control || bidi) return 0;
    return length;
}

void appendEscaped(std::string& out, std::uint8_t byte)
{
    char escape[5];
    std::snprintf(escape, sizeof escape, "\\x%02X", byte);
    out += escape;
}

}  // namespace

std::string shortened(std::string_view text, std::size_t characters)
{
    std::string out;
    std::size_t shown = 0;
    std::size_t i = 0;
    while (i < text.size() && shown < characters) {
        const auto byte = static_cast<std::uint8_t>(text[i]);
        const std::size_t length = utf8Length(text.substr(i));
        if (length == 0 || byte < 0x20 || byte == 0x7F) {
            appendEscaped(out, byte);
            i += 1;
        } else {
            out.append(text.substr(i, length));
            i += length;
        }
        ++shown;
    }
    if (i < text.size()) out += "...";
    return out;
}

std::string quotedWord(std::string_view word)
{
    return "'" + shortened(word, kQuotedCharacters) + "'";
}

std::string shownPath(std::string_view path)
{
    return shortened(path, path.size());
}

std::string shownLines(std::string_view text)
{
    std::string out;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        out += shortened(text.substr(0, end), kShownLineCharacters) + "\n";
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return out;
}

}  // namespace vlr_host
