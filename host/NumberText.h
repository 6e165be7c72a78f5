// Numbers as messages show them.
#pragma once

#include <string>

namespace vlr_host {

// Three significant digits, for a measure or a size that is not told apart
// from a limit.
std::string roundedText(double value);

// The shortest text that reads back as the same number, so that a value
// just beyond a limit never reads as the limit itself.
std::string numberText(double value);

}  // namespace vlr_host
