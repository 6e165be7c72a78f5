#include "PngWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <unordered_set>

#include "FailureInjector.h"
#include "FileReplacement.h"
#include "StatusError.h"
#include "vlrsdk/vlr.h"

namespace vlrsdk {

namespace {

// The blocks the PNG encoder holds during one encoding on this thread. The
// encoder's own allocation checks assert (its compression buffer writes on
// through a failed realloc when assertions are off), so a failed allocation
// throws instead and the blocks still held are freed as the encoding is
// left.
class EncoderMemory {
public:
    EncoderMemory() : m_outer(s_current) { s_current = this; }
    ~EncoderMemory()
    {
        for (void* block : m_blocks) std::free(block);
        s_current = m_outer;
    }
    EncoderMemory(const EncoderMemory&) = delete;
    EncoderMemory& operator=(const EncoderMemory&) = delete;

    static void* allocate(std::size_t size) { return reallocate(nullptr, size); }

    static void* reallocate(void* block, std::size_t size)
    {
        if (FailureInjector::instance().check("PngWriter::allocate")) throw std::bad_alloc();
        // realloc keeps the old block when it fails: it stays listed.
        void* moved = std::realloc(block, size);
        if (!moved) throw std::bad_alloc();
        std::unordered_set<void*>& blocks = s_current->m_blocks;
        blocks.erase(block);
        try {
            blocks.insert(moved);
        } catch (...) {
            std::free(moved);
            throw;
        }
        return moved;
    }

    static void release(void* block)
    {
        if (!block) return;
        s_current->m_blocks.erase(block);
        std::free(block);
    }

private:
    static thread_local EncoderMemory* s_current;
    EncoderMemory* m_outer;
    std::unordered_set<void*> m_blocks;
};

thread_local EncoderMemory* EncoderMemory::s_current = nullptr;

}  // namespace

}  // namespace vlrsdk

// The encoder is compiled here, private to this file, with its allocations
// and checks routed through EncoderMemory: no failure inside it can end the
// process.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#define STBIW_MALLOC(size) vlrsdk::EncoderMemory::allocate(size)
#define STBIW_REALLOC(block, size) vlrsdk::EncoderMemory::reallocate(block, size)
#define STBIW_FREE(block) vlrsdk::EncoderMemory::release(block)
#define STBIW_ASSERT(condition) \
    ((condition) ? void(0) : throw std::logic_error("the PNG encoder failed a check of its own"))
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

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
    const EncoderMemory memory;
    // With a valid size the encoder fails only when its memory runs out.
    if (!stbi_write_png_to_func(appendBytes, &png, width, height, channels, bytes.data(), width * channels) ||
        png.outOfMemory)
        throw std::bad_alloc();
    return std::move(png.bytes);
}

}  // namespace vlrsdk
