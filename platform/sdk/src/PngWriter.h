// 8-bit PNG encoding of float pixels, for saved frame buffers and glTF
// textures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vlrsdk {

class PngWriter {
public:
    // RGBA float pixels (top row first) to `channels` (3 or 4) bytes per
    // pixel: each value clamped to [0, 1], scaled by 255 and rounded. With
    // `encodeSrgb` the colour channels are sRGB-encoded first.
    static std::vector<uint8_t> toBytes(const float* rgba, int width, int height, int channels,
                                        bool encodeSrgb);

    // Throws StatusError when the file cannot be written; an existing file
    // at path then stays as it was (see FileReplacement).
    static void writeFile(const std::string& path, const std::vector<uint8_t>& bytes, int width, int height,
                          int channels);
    // Empty when encoding fails.
    static std::vector<uint8_t> encode(const std::vector<uint8_t>& bytes, int width, int height,
                                       int channels);
};

}  // namespace vlrsdk
