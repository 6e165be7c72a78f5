/*
 * roundedText formats with printf's %.3g, and numberText with std::to_chars' shortest form:
 * 0.1234567 gives "0.123" and "0.1234567".
 */
#include "NumberText.h"

#include <charconv>
#include <cstdio>

namespace vlr_host {

std::string roundedText(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3g", value);
    return text;
}

std::string numberText(double value)
{
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

}  // namespace vlr_host
