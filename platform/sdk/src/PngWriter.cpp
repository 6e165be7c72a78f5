#include "PngWriter.h"

#include <algorithm>
#include <cmath>

#include <stb_image_write.h>

#include "FileReplacement.h"
#include "StatusError.h"
#include "vlrsdk/vlr.h"

namespace vlrsdk {

namespace {

uint8_t toByte(float value)
{
    // NaN compares false, so it lands on 0 instead of reaching the cast.
    const float clamped = value > 0.f ? std::min(value, 1.f) : 0.f;
    return uint8_t(std::lround(clamped * 255.f));
}

float srgbEncode(float linear)
{
    if (!(linear > 0.f)) return 0.f;
    if (linear <= 0.0031308f) return 12.92f * linear;
    return 1.055f * std::pow(linear, 1.f / 2.4f) - 0.055f;
}

void appendBytes(void* context, void* data, int size)
{
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

std::vector<uint8_t> PngWriter::toBytes(const float* rgba, int width, int height, int channels,
                                        bool encodeSrgb)
{
    const size_t pixels = size_t(width) * height;
    std::vector<uint8_t> bytes(pixels * channels);
    for (size_t i = 0; i < pixels; ++i) {
        for (int c = 0; c < channels; ++c) {
            const float value = rgba[4 * i + c];
            bytes[i * channels + c] = toByte(encodeSrgb && c < 3 ? srgbEncode(value) : value);
        }
    }
    return bytes;
}

void PngWriter::writeFile(const std::string& path, const std::vector<uint8_t>& bytes, int width, int height,
                          int channels)
{
    require(!path.empty(), VLR_ERROR_IO_ERROR, "empty path");
    const std::vector<uint8_t> png = encode(bytes, width, height, channels);
    require(!png.empty(), VLR_ERROR_IO_ERROR, "cannot encode the image");
    FileReplacement::write(path, png.data(), png.size());
}

std::vector<uint8_t> PngWriter::encode(const std::vector<uint8_t>& bytes, int width, int height, int channels)
{
    std::vector<uint8_t> png;
    if (width <= 0 || height <= 0) return png;
    if (!stbi_write_png_to_func(appendBytes, &png, width, height, channels, bytes.data(), width * channels)) {
        png.clear();
    }
    return png;
}

}  // namespace vlrsdk
