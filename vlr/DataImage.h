// One image of the scene: either its pixels or the path of its file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vlr/CoreMaps.h"

namespace vlr {

struct DataImage {
    // numComponents bytes per pixel; when empty the image is read from path.
    std::vector<std::uint8_t> pixels;
    // Not read: images are always made with 8-bit components.
    std::uint32_t componentType = 1;
    std::uint32_t numComponents = 4;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::wstring path;
};

Image createImage(Context& context, const DataImage& image);

}  // namespace vlr
