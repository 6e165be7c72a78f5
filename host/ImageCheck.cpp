/*
 * Checks image bytes before the renderer gets them and returns a problem text, or nullopt when
 * there is none. HDR files are walked through their header and scanlines the same way stb_image
 * decodes them, to catch data the decoder would reject or loop on. PNG, JPEG and BMP are
 * recognized by their first bytes, sized with stbi_info, and then decoded once to prove they load.
 * imageFileProblem reads a file up to a size limit and reports read failures as problem text too.
 */
#include "ImageCheck.h"

#include <stb_image.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <memory>

#include "HostError.h"
#include "HostLimits.h"
#include "RegularFile.h"

namespace vlr_host {

namespace {

// stb_image's own bound on each side.
constexpr int kLargestSide = 1 << 24;

std::string sizeText(std::int64_t width, std::int64_t height)
{
    return std::to_string(width) + " x " + std::to_string(height) + " pixels";
}

// The side checks come first, so each side is at most 2^24 and the unsigned product stays below
// 2^48 without overflowing; 20000 x 20000, for example, gives 400000000, which is then compared
// with kMostImagePixels.
std::optional<std::string> pixelCountProblem(std::int64_t width, std::int64_t height)
{
    if (width <= 0 || height <= 0 || width > kLargestSide || height > kLargestSide)
        return "its size of " + sizeText(width, height) + " is not an image size";
    if (static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) > kMostImagePixels)
        return "its " + sizeText(width, height) + " are more than the " + std::to_string(kMostImagePixels) +
               " the host accepts";
    return std::nullopt;
}

// Reads a Radiance HDR image the way stb_image decodes it, without decoding.
class HdrWalk {
public:
    explicit HdrWalk(const std::vector<unsigned char>& bytes) : m_bytes(bytes) {}

    // Expects an identifier line, then header lines up to an empty line, then a size line such as
    // "-Y 512 +X 768", which gives height 512 and width 768.
    std::optional<std::string> problem()
    {
        const std::string identifier = line();
        if (identifier != "#?RADIANCE" && identifier != "#?RGBE") return "not a Radiance HDR image";
        bool runLengthFormat = false;
        for (std::string header = line(); !header.empty(); header = line())
            if (header == "FORMAT=32-bit_rle_rgbe") runLengthFormat = true;
        if (!runLengthFormat) return "an HDR image in a format other than 32-bit_rle_rgbe";

        const std::string size = line();
        if (size.rfind("-Y ", 0) != 0) return "an HDR image with an unsupported data layout";
        char* end = nullptr;
        // With no digits after the prefix, strtol returns 0 and leaves end at the start, and
        // pixelCountProblem then rejects the size of 0.
        const long height = std::strtol(size.c_str() + 3, &end, 10);
        while (*end == ' ') ++end;
        if (std::string(end).rfind("+X ", 0) != 0) return "an HDR image with an unsupported data layout";
        const long width = std::strtol(end + 3, nullptr, 10);
        if (const auto problem = pixelCountProblem(width, height)) return problem;
        return scanlines(width, height);
    }

private:
    // Up to the next line feed, which is skipped.
    std::string line()
    {
        std::string text;
        while (m_at < m_bytes.size() && m_bytes[m_at] != '\n')
            text.push_back(static_cast<char>(m_bytes[m_at++]));
        if (m_at < m_bytes.size()) ++m_at;
        return text;
    }

    bool take(std::size_t count)
    {
        // The subtraction cannot wrap, because line and next never move m_at past the end, and it
        // avoids overflowing m_at + count for a huge count.
        if (m_bytes.size() - m_at < count) return false;
        m_at += count;
        return true;
    }

    bool next(int& value)
    {
        if (m_at >= m_bytes.size()) return false;
        value = m_bytes[m_at++];
        return true;
    }

    std::optional<std::string> scanlines(long width, long height)
    {
        const std::string early = "its HDR pixel data ends early";
        const std::uint64_t pixels = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
        // Narrow and very wide images are stored flat, four bytes a pixel.
        if (width < 8 || width >= 32768) return take(4 * pixels) ? std::nullopt : std::optional(early);
        for (long row = 0; row < height; ++row) {
            int c1 = 0, c2 = 0, high = 0, low = 0;
            if (!next(c1) || !next(c2) || !next(high)) return early;
            // The three bytes already read and one more make the first pixel, so pixels - 1
            // further four-byte pixels must follow.
            if (c1 != 2 || c2 != 2 || (high & 0x80)) {
                // Not run-length encoded after all: the decoder reads the
                // whole image flat from this pixel on.
                return take(1 + 4 * (pixels - 1)) ? std::nullopt : std::optional(early);
            }
            if (!next(low)) return early;
            // The two length bytes must give the width, so 0x03 followed by 0x00 means 768 pixels.
            if ((high << 8 | low) != width)
                return "its HDR scanline " + std::to_string(row) + " has the wrong length";
            for (int channel = 0; channel < 4; ++channel) {
                for (long x = 0; x < width;) {
                    int count = 0;
                    if (!next(count)) return early;
                    // A zero count never moves on: the decoder would loop
                    // forever on it (as it does at the data's end).
                    if (count == 0)
                        return "its HDR scanline " + std::to_string(row) + " holds a run of length 0";
                    // A count above 128 repeats the single next byte count - 128 times, so 130
                    // repeats it twice; a lower count is followed by that many literal bytes.
                    const bool run = count > 128;
                    if (run) count -= 128;
                    // Keeps x at or below width, so the decoder never writes past the scanline.
                    if (count > width - x)
                        return "its HDR scanline " + std::to_string(row) + " overruns its width";
                    if (!take(run ? 1 : static_cast<std::size_t>(count))) return early;
                    x += count;
                }
            }
        }
        return std::nullopt;
    }

    const std::vector<unsigned char>& m_bytes;
    std::size_t m_at = 0;
};

// The formats the renderer is documented to take, by their first bytes.
// The decoder knows more, which no model of the host gets to reach.
bool isPngJpegOrBmp(const std::vector<unsigned char>& bytes)
{
    auto startsWith = [&](std::initializer_list<unsigned char> prefix) {
        return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
    };
    // These are the PNG signature, the JPEG start-of-image marker followed by 0xFF, and the BMP
    // "BM" tag.
    return startsWith({0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}) || startsWith({0xFF, 0xD8, 0xFF}) ||
           startsWith({'B', 'M'});
}

struct StbFree {
    void operator()(unsigned char* pixels) const { stbi_image_free(pixels); }
};

}  // namespace

std::optional<std::string> imageProblem(const std::vector<unsigned char>& bytes)
{
    if (bytes.empty()) return "the file is empty";
    const auto* data = bytes.data();
    const int size = static_cast<int>(bytes.size());
    // HDR is checked before the format gate, because isPngJpegOrBmp would turn it away.
    if (stbi_is_hdr_from_memory(data, size)) return HdrWalk(bytes).problem();

    if (!isPngJpegOrBmp(bytes)) return std::string("not a PNG, JPEG, BMP or HDR image");
    int width = 0, height = 0, components = 0;
    if (!stbi_info_from_memory(data, size, &width, &height, &components))
        return std::string("not an image the renderer can decode (") + stbi_failure_reason() + ")";
    if (const auto problem = pixelCountProblem(width, height)) return problem;
    // A full decode proves that the pixel data, and not just the header, can be read; only success
    // matters, so StbFree frees the pixels at once. Passing 0 keeps the file's own channel count.
    const std::unique_ptr<unsigned char, StbFree> pixels(
        stbi_load_from_memory(data, size, &width, &height, &components, 0));
    if (!pixels) return std::string("the image cannot be decoded (") + stbi_failure_reason() + ")";
    return std::nullopt;
}

std::optional<std::string> imageFileProblem(const std::filesystem::path& path)
{
    try {
        // The read is bounded by kLargestImageFile, and a HostError from it becomes the returned
        // problem rather than escaping.
        return imageProblem(readRegularFile(path, kLargestImageFile));
    } catch (const HostError& e) {
        return e.what();
    }
}

}  // namespace vlr_host
