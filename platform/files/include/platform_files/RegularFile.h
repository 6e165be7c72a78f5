// Whole files read the safe way. Only regular files are opened for reading,
// and only up to a size: a named pipe would block the read forever, a
// device such as /dev/zero would never end it, and a folder reports a size
// no allocation can meet. Each is refused at once instead.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace platform_files {

constexpr std::uintmax_t kMebibyte = std::uintmax_t(1) << 20;

// The file's bytes; throws UnreadableFile for a file that is missing, not
// regular, larger than `largest` bytes, or fails to read.
std::vector<unsigned char> readRegularFile(const std::filesystem::path& path, std::uintmax_t largest);

}  // namespace platform_files
