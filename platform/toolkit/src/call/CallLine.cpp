/*
 * Turns single arguments into their call-log text; the templates in the header choose among these
 * overloads.
 */
#include "call/CallLine.h"

#include <charconv>

namespace protk {

std::string describe(int value)
{
    return std::to_string(value);
}

std::string describe(double value)
{
    char buffer[64];
    // to_chars without a format gives the shortest text that reads back as the same double, so 0.1
    // gives "0.1".
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string describe(const char* text)
{
    return text ? "\"" + std::string(text) + "\"" : "null";
}

std::string describe(const wchar_t* text)
{
    if (!text) return "null";
    // Only for reading the log: characters outside ASCII are shown as '?'.
    std::string quoted = "\"";
    for (; *text; ++text) quoted += (*text > 0 && *text < 0x80) ? static_cast<char>(*text) : '?';
    return quoted + "\"";
}

}  // namespace protk
