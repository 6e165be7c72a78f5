#include "HdrScanlines.h"

namespace vlrsdk {

namespace {

// Reads the file the way stb_image's HDR loader does, one byte at a time,
// but reports an early end instead of yielding zeros.
class ByteReader {
public:
    ByteReader(const unsigned char* data, size_t size) : m_data(data), m_size(size) {}

    size_t remaining() const { return m_size - m_position; }
    bool read(unsigned& byte)
    {
        if (m_position == m_size) return false;
        byte = m_data[m_position++];
        return true;
    }
    bool skip(size_t count)
    {
        if (count > remaining()) return false;
        m_position += count;
        return true;
    }
    // Past the next line break; false at the end of the data.
    bool skipLine(bool& empty)
    {
        empty = true;
        unsigned byte = 0;
        while (read(byte)) {
            if (byte == '\n') return true;
            empty = false;
        }
        return false;
    }

private:
    const unsigned char* m_data;
    size_t m_size;
    size_t m_position = 0;
};

// Flat pixels from here on: stb_image reads four bytes per pixel of the
// whole image, also when it falls back to them part way through.
bool flatPixelsComplete(const ByteReader& reader, int width, int height)
{
    return reader.remaining() / 4 >= size_t(width) * size_t(height);
}

// One channel of a run-length encoded scanline.
bool channelComplete(ByteReader& reader, int width)
{
    for (int filled = 0; filled < width;) {
        unsigned count = 0;
        if (!reader.read(count)) return false;
        if (count > 128) {
            count -= 128;
            if (!reader.skip(1)) return false;
        } else if (count == 0 || !reader.skip(count)) {
            return false;
        }
        if (count > unsigned(width - filled)) return false;
        filled += int(count);
    }
    return true;
}

}  // namespace

bool HdrScanlines::complete(const unsigned char* file, size_t size, int width, int height)
{
    if (width <= 0 || height <= 0) return false;
    ByteReader reader(file, size);
    // The signature line, the header lines up to an empty one, then the
    // resolution line.
    bool empty = false;
    if (!reader.skipLine(empty)) return false;
    do {
        if (!reader.skipLine(empty)) return false;
    } while (!empty);
    if (!reader.skipLine(empty)) return false;

    // stb_image reads narrow and very wide images flat.
    if (width < 8 || width >= 32768) return flatPixelsComplete(reader, width, height);
    for (int row = 0; row < height; ++row) {
        const ByteReader scanlineStart = reader;
        unsigned marker1 = 0, marker2 = 0, lengthHigh = 0, lengthLow = 0;
        if (!reader.read(marker1) || !reader.read(marker2) || !reader.read(lengthHigh)) return false;
        if (marker1 != 2 || marker2 != 2 || (lengthHigh & 0x80) != 0)
            return flatPixelsComplete(scanlineStart, width, height);
        if (!reader.read(lengthLow) || int((lengthHigh << 8) | lengthLow) != width) return false;
        for (int channel = 0; channel < 4; ++channel)
            if (!channelComplete(reader, width)) return false;
    }
    return true;
}

}  // namespace vlrsdk
