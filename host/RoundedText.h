// A measure as a message shows it: three significant digits, for what is
// not told apart from a limit or a size.
#pragma once

#include <string>

namespace vlr_host {

std::string roundedText(double value);

}  // namespace vlr_host
