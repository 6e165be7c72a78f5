// An SDK frame buffer paired with a copy of its pixels in system memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "vlr/FrameBuffer.h"

namespace vlr {

class Context;

// Always 4 float components per pixel. m_revision counts the passes resolved
// into the SDK frame buffer, m_copiedRevision the one the copy holds; the
// Renderer keeps both.
class FrameBufferSysmem {
public:
    // Whether the pixels are copied to system memory at all: a buffer that
    // only accumulates passes inside the SDK is never read back, and its
    // copy would cost 16 bytes per pixel for nothing.
    enum class SystemCopy { Kept, None };

    // A frame buffer of a new size, made but not yet in use: lets an owner of
    // several buffers create all of them before it replaces any.
    struct Replacement {
        std::unique_ptr<FrameBuffer> frameBuffer;
        std::vector<std::uint8_t> buffer;
        std::uint32_t width = 0;
        std::uint32_t height = 0;
    };

    FrameBufferSysmem(Context& context, std::uint32_t width, std::uint32_t height,
                      SystemCopy systemCopy = SystemCopy::Kept);
    FrameBufferSysmem(const FrameBufferSysmem&) = delete;
    FrameBufferSysmem& operator=(const FrameBufferSysmem&) = delete;
    ~FrameBufferSysmem();

    // Makes a new SDK frame buffer of the new size before the old one goes;
    // on failure the old buffer, copy and size stay as they were. Leaves the
    // revisions alone.
    void resize(std::uint32_t width, std::uint32_t height);
    // The two halves of resize: prepare throws and changes nothing, commit
    // cannot fail.
    Replacement prepareResize(std::uint32_t width, std::uint32_t height) const;
    void commitResize(Replacement&& replacement) noexcept;

    void clear();
    FrameBuffer& frameBuffer();
    int componentType() const;
    int numComponents() const;
    std::uint32_t width() const { return m_width; }
    std::uint32_t height() const { return m_height; }
    // Empty without a system copy.
    const std::vector<std::uint8_t>& buffer() const { return m_buffer; }
    // Copies the SDK pixels into buffer() and records the revision copied;
    // nothing without a system copy.
    void copyToBuffer();
    // False when there is no SDK frame buffer to save.
    bool saveToFile(const std::wstring& path);

private:
    std::size_t copyBytes(std::uint32_t width, std::uint32_t height) const;

    Context* m_context;
    SystemCopy m_systemCopy;
    std::unique_ptr<FrameBuffer> m_frameBuffer;
    std::vector<std::uint8_t> m_buffer;
    std::uint32_t m_width;
    std::uint32_t m_height;

public:
    std::uint32_t m_revision = 0;
    std::uint32_t m_copiedRevision = 0;
};

}  // namespace vlr
