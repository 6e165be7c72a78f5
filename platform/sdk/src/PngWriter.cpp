#include "PngWriter.h"

#include <algorithm>
#include <cmath>
#include <new>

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

struct EncodedBytes {
    std::vector<uint8_t> bytes;
    bool outOfMemory = false;
};

// Called from C: nothing may be thrown through it.
void appendBytes(void* context, void* data, int size)
{
    auto* out = static_cast<EncodedBytes*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    try {
        out->bytes.insert(out->bytes.end(), bytes, bytes + size);
    } catch (const std::bad_alloc&) {
        out->outOfMemory = true;
    }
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
    EncodedBytes png;
    if (width <= 0 || height <= 0) return {};
    // With a valid size the encoder fails only when its memory runs out.
    if (!stbi_write_png_to_func(appendBytes, &png, width, height, channels, bytes.data(), width * channels) ||
        png.outOfMemory)
        throw std::bad_alloc();
    return std::move(png.bytes);
}

}  // namespace vlrsdk
