/*
 * Pairs an SDK frame buffer of four float32 components per pixel with an optional copy of its
 * pixels in system memory. The copy is sized from width and height only under SystemCopy::Kept;
 * otherwise it stays empty and copyToBuffer does nothing. Resizing is split in two. prepareResize
 * builds the new SDK buffer and copy while the old ones stay live, and commitResize only moves
 * them in, so a failed creation leaves the object unchanged.
 */
#include "vlr/FrameBufferSysmem.h"

#include <algorithm>
#include <utility>

#include "vlr/Assert.h"
#include "vlr/Context.h"

namespace vlr {

namespace {

constexpr int kComponents = 4;
constexpr int kComponentType = VLR_COMPONENT_TYPE_FLOAT32;

// Gives the bytes in one component for the SDK component types it knows; any other type gives 0.
std::size_t bytesPerComponent(int componentType)
{
    switch (componentType) {
    case VLR_COMPONENT_TYPE_UINT8: return 1;
    case VLR_COMPONENT_TYPE_FLOAT16: return 2;
    case VLR_COMPONENT_TYPE_FLOAT32: return 4;
    default: return 0;
    }
}

// Width is widened to size_t before the products, so large sizes do not wrap in 32 bits. For
// example, 1920 by 1080 gives 4 × 4 × 1920 × 1080 = 33,177,600 bytes.
std::size_t byteSize(std::uint32_t width, std::uint32_t height)
{
    return bytesPerComponent(kComponentType) * kComponents * std::size_t{width} * height;
}

}  // namespace

FrameBufferSysmem::FrameBufferSysmem(Context& context, std::uint32_t width, std::uint32_t height,
                                     SystemCopy systemCopy)
    : m_context(&context),
      m_systemCopy(systemCopy),
      m_frameBuffer(std::make_unique<FrameBuffer>(context, static_cast<int>(width), static_cast<int>(height),
                                                  kComponents, kComponentType)),
      m_buffer(copyBytes(width, height)),
      m_width(width),
      m_height(height)
{
}

// Swapping with an empty vector frees the copy's storage, not only its elements.
FrameBufferSysmem::~FrameBufferSysmem()
{
    // The copy goes before the SDK frame buffer.
    std::vector<std::uint8_t>().swap(m_buffer);
    m_frameBuffer.reset();
}

void FrameBufferSysmem::resize(std::uint32_t width, std::uint32_t height)
{
    commitResize(prepareResize(width, height));
}

FrameBufferSysmem::Replacement FrameBufferSysmem::prepareResize(std::uint32_t width,
                                                                std::uint32_t height) const
{
    Replacement replacement;
    replacement.frameBuffer = std::make_unique<FrameBuffer>(
        *m_context, static_cast<int>(width), static_cast<int>(height), kComponents, kComponentType);
    replacement.buffer.resize(copyBytes(width, height));
    // Only the leading bytes that both sizes share are kept, copied as one flat run. Shrinking
    // from 4×4 to 2×2 keeps the first 64 of 256 bytes. Without a system copy both sizes are 0 and
    // nothing is copied.
    const std::size_t kept = std::min(m_buffer.size(), replacement.buffer.size());
    std::copy_n(m_buffer.begin(), kept, replacement.buffer.begin());
    replacement.width = width;
    replacement.height = height;
    return replacement;
}

// Consists only of moves and plain assignments, so nothing here can throw.
void FrameBufferSysmem::commitResize(Replacement&& replacement) noexcept
{
    // The old SDK frame buffer is deleted here, after the new one exists.
    m_frameBuffer = std::move(replacement.frameBuffer);
    m_buffer = std::move(replacement.buffer);
    m_width = replacement.width;
    m_height = replacement.height;
}

std::size_t FrameBufferSysmem::copyBytes(std::uint32_t width, std::uint32_t height) const
{
    // A buffer without a system copy gets 0 bytes, so its m_buffer stays empty.
    return m_systemCopy == SystemCopy::Kept ? byteSize(width, height) : 0;
}

void FrameBufferSysmem::clear()
{
    if (m_frameBuffer) m_frameBuffer->clear();
}

FrameBuffer& FrameBufferSysmem::frameBuffer()
{
    VLR_ASSERT(m_frameBuffer);
    return *m_frameBuffer;
}

int FrameBufferSysmem::componentType() const
{
    VLR_ASSERT(m_frameBuffer);
    return m_frameBuffer->componentType();
}

int FrameBufferSysmem::numComponents() const
{
    // Returns 0 when there is no SDK buffer, where componentType asserts instead.
    return m_frameBuffer ? m_frameBuffer->numComponents() : 0;
}

void FrameBufferSysmem::copyToBuffer()
{
    // Without an SDK buffer or a system copy there is nothing to read, and the copied revision
    // stays as it was.
    if (!m_frameBuffer || m_buffer.empty()) return;
    VLR_ASSERT(m_buffer.size() == m_frameBuffer->bufferSize());
    const std::size_t bufferSize = m_frameBuffer->getData(m_buffer.data(), m_buffer.size());
    VLR_ASSERT(bufferSize == m_buffer.size());
    // Marks the copy as current with the revision counted so far; the owner compares the two
    // revisions to tell whether the copy is stale.
    m_copiedRevision = m_revision;
}

bool FrameBufferSysmem::saveToFile(const std::wstring& path)
{
    if (!m_frameBuffer) return false;
    m_frameBuffer->saveToFile(path);
    return true;
}

}  // namespace vlr
