// A frame buffer: float pixels (RGBA inside, 3 or 4 components outside) and
// the accumulation of render passes when it is a context's colour output.
// Its pixels are the running average of the passes, or the image that was
// last resolved into it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "Object.h"
#include "trace/TraceScene.h"

namespace vlrsdk {

class FrameBuffer : public Object {
public:
    FrameBuffer(std::shared_ptr<ContextLock> lock, int width, int height, int numComponents);

    int width() const { return m_accumulation.width; }
    int height() const { return m_accumulation.height; }
    int numComponents() const { return m_numComponents; }
    size_t pixelCount() const { return size_t(width()) * height(); }

    // Bytes of the pixel data as the caller reads them (float components).
    size_t dataSize() const;
    // Copies at most `size` bytes of the pixel data; returns the bytes copied.
    size_t copyData(void* destination, size_t size);

    // Bytes its accumulation and pixels hold in memory.
    size_t storedBytes() const;

    // Zeroes the pixels and restarts the accumulation.
    void clear();

    trace::Accumulation& accumulation() { return m_accumulation; }
    const trace::Accumulation& accumulation() const { return m_accumulation; }
    // A pass was added to the accumulation: the pixels follow its average.
    void passAdded() { m_averagePending = true; }
    // The RGBA pixels, to be overwritten by a resolve.
    std::vector<float>& resolveTarget();

    // 8-bit RGB PNG of the pixels, taken as display-ready; throws
    // StatusError when the file cannot be written.
    void saveToPng(const std::string& path);

    // Writes the average of the accumulated passes (zero without passes).
    static void writeAverage(const trace::Accumulation& accumulation, float* rgba);

private:
    const std::vector<float>& pixels();

    int m_numComponents;
    trace::Accumulation m_accumulation;
    std::vector<float> m_pixels;  // RGBA
    bool m_averagePending = false;
};

}  // namespace vlrsdk
