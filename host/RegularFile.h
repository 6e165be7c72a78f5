// Whole files read through the reader the host program shares with the host
// stand-in (platform_files/RegularFile.h): regular files of bounded size
// only, so that no pipe, device or folder can block or exhaust the program.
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
