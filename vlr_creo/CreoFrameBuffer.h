// The image handed to the host: the render thread's latest frame (four
// float components per pixel) as 8-bit RGB, colour times alpha, flipped
// vertically, converted in one band of rows per worker thread.
#pragma once

#include <cstdint>
#include <thread>
#include <vector>

#include "vlr_creo/ThreadPool.h"

namespace vlr {
class FrameBufferSysmem;
}

namespace vlr_creo {

struct RGB8 {
    std::uint8_t r;
    std::uint8_t g;
    std::uint8_t b;
};
static_assert(sizeof(RGB8) == 3, "the host reads three bytes per pixel, back to back");

class CreoFrameBuffer {
public:
    // One band (and worker) per thread; threadsCount must be above 0. The
    // workers are made by the first update; the calling thread converts the
    // bands of workers that could not start.
    explicit CreoFrameBuffer(int threadsCount = static_cast<int>(std::thread::hardware_concurrency()));
    ~CreoFrameBuffer();
    CreoFrameBuffer(const CreoFrameBuffer&) = delete;
    CreoFrameBuffer& operator=(const CreoFrameBuffer&) = delete;

    // Both above 0. Kept pixels stay, new ones are black.
    void resize(int newWidth, int newHeight);
    // Every pixel black.
    void clear();

    // Converts the frame, whose size must equal this image's. An exception
    // thrown in a band is rethrown after every band has finished.
    void update(const vlr::FrameBufferSysmem& frameBufferCore);

    int width() const { return m_width; }
    int height() const { return m_height; }
    int threadsCount() const { return m_threadsCount; }
    std::size_t workerCount() const { return m_threadPool.workerCount(); }

    const std::vector<RGB8>& buffer() const { return m_buffer; }
    // The first pixel's bytes, as the host's image request takes them.
    char* imageBytes() { return reinterpret_cast<char*>(m_buffer.data()); }

private:
    // The task of band `band`: its rows of the frame into m_buffer.
    void copyRows(int band);

    ThreadPool m_threadPool;
    std::vector<RGB8> m_buffer;
    int m_threadsCount;
    // The frame being converted; set only during update.
    const vlr::FrameBufferSysmem* m_frameBufferCore = nullptr;
    int m_width = -1;
    int m_height = -1;
};

}  // namespace vlr_creo
