// The call log's text of one call, "name(arg, arg, ...)": ints in decimal,
// doubles in their shortest exact form, input narrow and wide texts (names)
// in quotes (only ASCII of wide texts shown), every other pointer (outputs
// and handles) as "ptr" or "null", since what it points to is not input.
#pragma once

#include <string>

namespace protk {

std::string describe(int value);
std::string describe(double value);
std::string describe(const char* text);
std::string describe(const wchar_t* text);

template <typename T>
std::string describe(T* pointer)
{
    return pointer ? "ptr" : "null";
}

template <typename... Args>
std::string callLine(const char* name, const Args&... args)
{
    std::string line = std::string(name) + "(";
    [[maybe_unused]] const char* separator = "";
    ((line += separator, line += describe(args), separator = ", "), ...);
    return line + ")";
}

}  // namespace protk
