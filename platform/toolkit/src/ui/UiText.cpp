/*
 * Converts between numbers and user text. Doubles are formatted as the shortest text that reads
 * back as the same value, and whole-string decimal doubles and ints are parsed from wide text. A
 * printf-style pattern is used only after a regex limits it to one floating conversion. The file
 * also encodes wide strings as UTF-8 and wraps text in double quotes with backslash escapes.
 * Parsing trims spaces and tabs, rejects any non-ASCII character and allows one leading plus sign.
 */
#include "ui/UiText.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <regex>

namespace protk::ui {

namespace {

// The text between leading and trailing blanks, narrowed; nothing when a
// character is not ASCII (no number has one).
std::optional<std::string> trimmedAscii(const std::wstring& text)
{
    const auto blank = [](wchar_t c) {
        return c == L' ' || c == L'\t';
    };
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && blank(text[begin])) ++begin;
    while (end > begin && blank(text[end - 1])) --end;
    std::string narrow;
    for (std::size_t i = begin; i < end; ++i) {
        if (text[i] <= 0 || text[i] >= 0x80) return std::nullopt;
        narrow += static_cast<char>(text[i]);
    }
    // from_chars takes no plus sign.
    if (!narrow.empty() && narrow[0] == '+') narrow.erase(0, 1);
    // A second sign, as in "++1", ends here, as does text that was only blanks or a lone "+".
    if (narrow.empty() || narrow[0] == '+') return std::nullopt;
    return narrow;
}

}  // namespace

std::string formatNumber(double value)
{
    char buffer[64];
    // to_chars with no format gives the shortest text that reads back exactly: 2.0 gives "2" and
    // 0.1 gives "0.1".
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::wstring formatNumberWide(double value)
{
    const std::string narrow = formatNumber(value);
    return std::wstring(narrow.begin(), narrow.end());
}

std::optional<double> parseNumber(const std::wstring& text)
{
    const std::optional<std::string> narrow = trimmedAscii(text);
    if (!narrow) return std::nullopt;
    double value = 0.0;
    const char* end = narrow->data() + narrow->size();
    const auto result = std::from_chars(narrow->data(), end, value);
    // from_chars accepts "inf" and "nan", so the finite test turns those away. "1e400" fails as
    // out of range, and "1.5x" fails because text is left over.
    if (result.ec != std::errc() || result.ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<int> parseInteger(const std::wstring& text)
{
    const std::optional<std::string> narrow = trimmedAscii(text);
    if (!narrow) return std::nullopt;
    int value = 0;
    const char* end = narrow->data() + narrow->size();
    const auto result = std::from_chars(narrow->data(), end, value);
    // Parsing is base 10 only: "12.5" stops at the dot and fails, and "2147483648" fails as out of
    // range where int is 32 bits.
    if (result.ec != std::errc() || result.ptr != end) return std::nullopt;
    return value;
}

std::string formatWith(const std::string& format, double value)
{
    // A format from the application is never handed to printf unchecked.
    static const std::regex oneConversion(R"(^[^%]*%[-+ #0]?[0-9]{0,2}(\.[0-9]{1,2})?[fFeEgG][^%]*$)");
    // The regex allows one f, e or g conversion with at most one flag, a width of up to two digits
    // and a precision of one or two digits, and no other percent sign, not even "%%". So "%.3f mm"
    // with 2.5 gives "2.500 mm", while "%d" falls back to formatNumber.
    if (!std::regex_match(format, oneConversion)) return formatNumber(value);
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, format.c_str(), value);
    return buffer;
}

std::string toUtf8(const std::wstring& text)
{
    std::string utf8;
    for (const wchar_t c : text) {
        auto code = static_cast<std::uint32_t>(c);
        // Surrogate halves, each taken on its own, and values past U+10FFFF become U+FFFD.
        if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) code = 0xFFFD;
        if (code < 0x80) {
            utf8 += static_cast<char>(code);
        } else if (code < 0x800) {
            // Two bytes: U+00E9 gives 0xC3 (0xC0 | 3) and then 0xA9 (0x80 | 0x29).
            utf8 += static_cast<char>(0xC0 | (code >> 6));
            utf8 += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            utf8 += static_cast<char>(0xE0 | (code >> 12));
            utf8 += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            utf8 += static_cast<char>(0xF0 | (code >> 18));
            utf8 += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            utf8 += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return utf8;
}

std::string quoted(const std::string& text)
{
    std::string result = "\"";
    for (const char c : text) {
        // Only the quote and the backslash are escaped, so a"b becomes "a\"b" and other characters
        // pass unchanged.
        if (c == '"' || c == '\\') result += '\\';
        result += c;
    }
    return result + "\"";
}

std::string quoted(const std::wstring& text)
{
    return quoted(toUtf8(text));
}

}  // namespace protk::ui
