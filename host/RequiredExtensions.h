// The extensions a glTF file says a reader must know to show it
// ("extensionsRequired"), read from its JSON. The glTF reader skips a list
// that is not an array and takes an entry that is no name as an empty one,
// so a broken list would pass for "nothing required".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vlr_host {

// The names listed, in order. Throws HostError (BadInput) saying what is
// wrong when the member is not an array or holds anything but non-empty
// strings. JSON that does not parse yields none: the reader then says why.
std::vector<std::string> requiredExtensions(std::string_view json);

}  // namespace vlr_host
