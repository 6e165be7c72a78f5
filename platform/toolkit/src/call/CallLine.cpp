#include "call/CallLine.h"

namespace protk {

std::string describe(int value)
{
    return std::to_string(value);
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
