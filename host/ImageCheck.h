// Whether the renderer can decode an image, found out before the host names
// the image to the add-in. The renderer drops an image it cannot decode with
// only a log record that the add-in's log filters out, and the image decoder
// it uses loops forever on a Radiance HDR image whose run-length encoded
// data ends early; so the host decodes every image itself first, within its
// limits (HostLimits.h), and walks an HDR image's scanlines instead of
// decoding them. Only PNG, JPEG, BMP and Radiance HDR images pass.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vlr_host {

// Why the renderer could not use the encoded image, or none when it can.
std::optional<std::string> imageProblem(const std::vector<unsigned char>& bytes);

// The same for an image file, which must also be a regular file of bounded
// size ("no such file" for a missing one).
std::optional<std::string> imageFileProblem(const std::filesystem::path& path);

}  // namespace vlr_host
