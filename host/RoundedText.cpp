/*
 * With %.3g, 1234.5 prints as "1.23e+03" and 0.0012345 as "0.00123".
 */
#include "RoundedText.h"

#include <cstdio>

namespace vlr_host {

std::string roundedText(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3g", value);
    return text;
}

}  // namespace vlr_host
