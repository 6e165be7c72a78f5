// Why an image file the renderer was given cannot be used, in words a user
// can act on: the log names the file and this reason.
#pragma once

#include <exception>
#include <string>

namespace vlr {

// The reason the renderer refused the image at `path` with `failure`. What
// the file system shows (no file, a folder, a pipe) comes first, as the
// renderer's status does not tell these apart.
std::string imageFileFault(const std::wstring& path, const std::exception& failure);

}  // namespace vlr
