#include "FrameBuffer.h"

#include <algorithm>
#include <cstring>

#include "PngWriter.h"

namespace vlrsdk {

FrameBuffer::FrameBuffer(std::shared_ptr<ContextLock> lock, int width, int height, int numComponents)
    : Object(ObjectKind::FrameBuffer, std::move(lock)), m_numComponents(numComponents)
{
    // Both stores are made on first use: a colour output only accumulates
    // (the tracer sizes the sums) and a resolve target only holds pixels.
    m_accumulation.width = width;
    m_accumulation.height = height;
}

size_t FrameBuffer::storedBytes() const
{
    return (m_accumulation.sum.capacity() + m_pixels.capacity()) * sizeof(float);
}

size_t FrameBuffer::dataSize() const
{
    return pixelCount() * m_numComponents * sizeof(float);
}

const std::vector<float>& FrameBuffer::pixels()
{
    if (m_pixels.empty()) m_pixels.assign(4 * pixelCount(), 0.f);
    // Averaging on read keeps a render pass free of a full-image copy.
    if (m_averagePending) {
        writeAverage(m_accumulation, m_pixels.data());
        m_averagePending = false;
    }
    return m_pixels;
}

std::vector<float>& FrameBuffer::resolveTarget()
{
    if (m_pixels.empty()) m_pixels.assign(4 * pixelCount(), 0.f);
    m_averagePending = false;
    return m_pixels;
}

size_t FrameBuffer::copyData(void* destination, size_t size)
{
    const std::vector<float>& rgba = pixels();
    const size_t bytes = std::min(size, dataSize());
    if (m_numComponents == 4) {
        std::memcpy(destination, rgba.data(), bytes);
        return bytes;
    }
    // Three components: drop alpha, copying whole floats and then the
    // bytes of a partial last float.
    auto* out = static_cast<unsigned char*>(destination);
    size_t written = 0;
    for (size_t pixel = 0; pixel < pixelCount() && written < bytes; ++pixel) {
        for (int c = 0; c < 3 && written < bytes; ++c) {
            const size_t n = std::min(sizeof(float), bytes - written);
            std::memcpy(out + written, &rgba[4 * pixel + c], n);
            written += n;
        }
    }
    return written;
}

void FrameBuffer::clear()
{
    std::fill(m_accumulation.sum.begin(), m_accumulation.sum.end(), 0.f);
    m_accumulation.passes = 0;
    m_accumulation.weight = 0.0;
    std::fill(m_pixels.begin(), m_pixels.end(), 0.f);
    m_averagePending = false;
}

void FrameBuffer::saveToPng(const std::string& path)
{
    const std::vector<uint8_t> bytes = PngWriter::toBytes(pixels().data(), width(), height(), 3, false);
    PngWriter::writeFile(path, bytes, width(), height(), 3);
}

void FrameBuffer::writeAverage(const trace::Accumulation& accumulation, float* rgba)
{
    const size_t count = size_t(4) * accumulation.width * accumulation.height;
    if (accumulation.passes == 0 || !(accumulation.weight > 0.0) || accumulation.sum.size() < count) {
        std::fill(rgba, rgba + count, 0.f);
        return;
    }
    const float scale = float(1.0 / accumulation.weight);
    for (size_t i = 0; i < count; ++i) rgba[i] = accumulation.sum[i] * scale;
}

}  // namespace vlrsdk
