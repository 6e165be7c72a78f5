#include "vlr_creo/CreoFrameBuffer.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <exception>
#include <system_error>

#if defined(__SSE2__) && defined(__x86_64__)
#include <emmintrin.h>
#include <xmmintrin.h>
#endif

#include "vlr/Assert.h"
#include "vlr/FrameBufferSysmem.h"

namespace vlr_creo {

namespace {

int bytesPerComponent(int componentType)
{
    switch (componentType) {
    case 1: return 1;  // 8-bit unsigned
    case 2: return 2;  // 16-bit float
    case 3: return 4;  // 32-bit float
    default: return 0;
    }
}

// Each colour component times 255, then times alpha, in single precision;
// 255 at or above 255, otherwise truncated toward zero. The frames hold
// non-negative values; negatives and NaN become 0 rather than wrap (the
// comparison is false for NaN).
inline std::uint8_t toByte(float component, float alpha)
{
    float value = component * 255.0f * alpha;
    value = value > 0.0f ? value : 0.0f;
    value = value < 255.0f ? value : 255.0f;
    return static_cast<std::uint8_t>(static_cast<int>(value));
}

inline void convertPixels(const std::uint8_t* in, RGB8* out, int count)
{
    for (int x = 0; x < count; ++x, in += 16) {
        float pixel[4];
        std::memcpy(pixel, in, sizeof pixel);
        out[x] = RGB8{toByte(pixel[0], pixel[3]), toByte(pixel[1], pixel[3]), toByte(pixel[2], pixel[3])};
    }
}

#if defined(__SSE2__) && defined(__x86_64__)
// The same rule on the four lanes of one pixel (SSE2 is part of every
// x86-64); the alpha lane's result is dropped later. maxps with zero as its
// second operand gives zero for NaN, like toByte.
inline __m128i toBytes(const std::uint8_t* in)
{
    const __m128 pixel = _mm_loadu_ps(reinterpret_cast<const float*>(in));
    const __m128 alpha = _mm_shuffle_ps(pixel, pixel, _MM_SHUFFLE(3, 3, 3, 3));
    __m128 value = _mm_mul_ps(_mm_mul_ps(pixel, _mm_set1_ps(255.0f)), alpha);
    value = _mm_min_ps(_mm_max_ps(value, _mm_setzero_ps()), _mm_set1_ps(255.0f));
    return _mm_cvttps_epi32(value);
}

// Two RGBA byte pixels (8 bytes) to their six RGB bytes.
inline std::uint64_t dropAlpha(std::uint64_t twoPixels)
{
    return (twoPixels & 0xFFFFFFu) | ((twoPixels >> 8) & 0xFFFFFF000000u);
}

// Converts whole groups of four pixels; returns how many pixels it did.
inline int convertGroupsOfFour(const std::uint8_t* in, RGB8* out, int count)
{
    const int groups = count / 4;
    auto* bytes = reinterpret_cast<std::uint8_t*>(out);
    for (int group = 0; group < groups; ++group, in += 64, bytes += 12) {
        // The frame is far larger than the caches; asking for the pixels a
        // few groups ahead keeps one band close to memory speed (measured:
        // about twice as fast as leaving it to the hardware).
        _mm_prefetch(reinterpret_cast<const char*>(in) + 1024, _MM_HINT_T0);
        const __m128i first = _mm_packs_epi32(toBytes(in), toBytes(in + 16));
        const __m128i second = _mm_packs_epi32(toBytes(in + 32), toBytes(in + 48));
        const __m128i rgba = _mm_packus_epi16(first, second);  // four RGBA byte pixels
        const auto low = dropAlpha(static_cast<std::uint64_t>(_mm_cvtsi128_si64(rgba)));
        const auto high =
            dropAlpha(static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(rgba, rgba))));
        const std::uint64_t head = low | (high << 48);             // bytes 0..7
        const auto tail = static_cast<std::uint32_t>(high >> 16);  // bytes 8..11
        std::memcpy(bytes, &head, sizeof head);
        std::memcpy(bytes + 8, &tail, sizeof tail);
    }
    return groups * 4;
}
#else
inline int convertGroupsOfFour(const std::uint8_t*, RGB8*, int)
{
    return 0;
}
#endif

// Restores the "no frame" state however update leaves.
class FrameInUse {
public:
    FrameInUse(const vlr::FrameBufferSysmem*& slot, const vlr::FrameBufferSysmem& frame) : m_slot(slot)
    {
        m_slot = &frame;
    }
    ~FrameInUse() { m_slot = nullptr; }
    FrameInUse(const FrameInUse&) = delete;
    FrameInUse& operator=(const FrameInUse&) = delete;

private:
    const vlr::FrameBufferSysmem*& m_slot;
};

}  // namespace

CreoFrameBuffer::CreoFrameBuffer(int threadsCount) : m_threadsCount(threadsCount)
{
    VLR_ASSERT(m_threadsCount > 0);
}

CreoFrameBuffer::~CreoFrameBuffer()
{
    // The image goes first; the pool's destructor then joins the workers.
    std::vector<RGB8>().swap(m_buffer);
}

void CreoFrameBuffer::resize(int newWidth, int newHeight)
{
    VLR_ASSERT(newWidth > 0);
    VLR_ASSERT(newHeight > 0);
    m_buffer.resize(static_cast<std::size_t>(newWidth) * static_cast<std::size_t>(newHeight), RGB8{0, 0, 0});
    m_width = newWidth;
    m_height = newHeight;
}

void CreoFrameBuffer::clear()
{
    std::fill(m_buffer.begin(), m_buffer.end(), RGB8{0, 0, 0});
}

void CreoFrameBuffer::update(const vlr::FrameBufferSysmem& frameBufferCore)
{
    // Made on the first call. A worker that cannot start (the account's or
    // the container's threads run short) leaves its band and those after it
    // to this thread; a later call tries to start them again.
    for (int band = static_cast<int>(m_threadPool.workerCount()); band < m_threadsCount; ++band) {
        try {
            m_threadPool.addWorker([this, band] { copyRows(band); });
        } catch (const std::system_error&) {
            break;
        }
    }
    if (static_cast<std::int64_t>(frameBufferCore.width()) != m_width) VLR_ASSERT(false);
    if (static_cast<std::int64_t>(frameBufferCore.height()) != m_height) VLR_ASSERT(false);

    std::exception_ptr ownError;
    {
        FrameInUse inUse(m_frameBufferCore, frameBufferCore);
        m_threadPool.run();
        try {
            for (int band = static_cast<int>(m_threadPool.workerCount()); band < m_threadsCount; ++band)
                copyRows(band);
        } catch (...) {
            // The workers still read the frame: it stays in use until they end.
            ownError = std::current_exception();
        }
        m_threadPool.wait();
    }
    // Taken whatever this thread's own bands did: an error left in the pool
    // would fail every later conversion.
    const std::deque<std::exception_ptr> errors = m_threadPool.takeErrors();
    if (ownError) std::rethrow_exception(ownError);
    if (!errors.empty()) std::rethrow_exception(errors.front());
}

void CreoFrameBuffer::copyRows(int band)
{
    VLR_ASSERT(m_frameBufferCore);
    const vlr::FrameBufferSysmem& frame = *m_frameBufferCore;
    const int windowWidth = m_width;
    const int windowHeight = static_cast<int>(frame.height());
    VLR_ASSERT(windowWidth != 0);
    VLR_ASSERT(windowHeight == m_height);
    VLR_ASSERT(m_buffer.size() == static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height));

    // The per-pixel preconditions hold for every pixel once they hold for
    // the frame as a whole, so they are checked once per band.
    const int stride = bytesPerComponent(frame.componentType());
    const int numComponents = frame.numComponents();
    VLR_ASSERT(stride == 4);
    VLR_ASSERT(numComponents == 4);
    VLR_ASSERT(static_cast<std::uint32_t>(windowWidth) <= frame.width());
    VLR_ASSERT(static_cast<std::uint32_t>(windowHeight) <= frame.height());
    const std::size_t pixels = static_cast<std::size_t>(frame.width()) * frame.height();
    VLR_ASSERT(frame.buffer().size() == 4 * 4 * pixels);

    // Every band but possibly the last gets the same whole number of rows,
    // so together the bands cover each row once.
    const int rowsPerBand = (windowHeight + m_threadsCount - 1) / m_threadsCount;
    const int firstRow = std::min(windowHeight, band * rowsPerBand);
    const int endRow = std::min(windowHeight, firstRow + rowsPerBand);

    const std::uint8_t* source = frame.buffer().data();
    const std::size_t sourceRowBytes = static_cast<std::size_t>(windowWidth) * 16;
    for (int y = firstRow; y < endRow; ++y) {
        const std::uint8_t* in = source + static_cast<std::size_t>(y) * sourceRowBytes;
        RGB8* out = m_buffer.data() + static_cast<std::size_t>(windowHeight - 1 - y) * windowWidth;
        const int done = convertGroupsOfFour(in, out, windowWidth);
        convertPixels(in + static_cast<std::size_t>(done) * 16, out + done, windowWidth - done);
    }
}

}  // namespace vlr_creo
