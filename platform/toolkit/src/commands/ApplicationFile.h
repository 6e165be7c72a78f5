// The files the host reads for an application (its ribbon file, message
// file and icons), read whole through the regular-file reader the host
// shares with the host program: a named pipe, device, folder or oversized
// file is refused at once instead of blocking or exhausting the host.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "protk/ProToolkit.h"

namespace protk {

// The file's bytes. Throws HostError: `missing` for a file that is not
// there, PRO_TK_CANT_OPEN for one that is not a regular file, is larger
// than `largest` bytes or fails to read.
std::string readApplicationFile(const std::filesystem::path& path, std::uintmax_t largest,
                                ProError missing = PRO_TK_CANT_OPEN);

}  // namespace protk
