// Whole files read the safe way. Only regular files are opened for reading,
// and only up to a size: a named pipe would block the read forever, a
// device such as /dev/zero would never end it, and a folder reports a size
// no allocation can meet.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace vlr_host {

// The file's bytes. Throws HostError (BadInput) whose message says why the
// file cannot be read ("no such file", "not a regular file", "larger than
// N MiB", or the system's reason), without the path.
std::vector<unsigned char> readRegularFile(const std::filesystem::path& path, std::uintmax_t largest);

}  // namespace vlr_host
