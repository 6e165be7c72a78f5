// The PNG encoder: the bytes it writes, and an allocation that fails while
// it encodes.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <random>
#include <vector>

#include <stb_image_write.h>

#include "SdkFixture.h"
#include "platform/sdk/src/FrameBuffer.h"
#include "platform/sdk/src/PngWriter.h"
#include "platform/sdk/src/Registry.h"

namespace {

// Row-major pixels with their channels interleaved, one byte per channel.
struct Picture {
    int width;
    int height;
    int channels;
    std::vector<std::uint8_t> bytes;
};

// A smooth ramp with a noisy band: runs the encoder's matches and literals.
Picture picture(int width, int height, int channels)
{
    // The size is computed in size_t so that width times height times channels is not done in int;
    // 300×200×4 gives 240000 bytes.
    Picture p{width, height, channels, std::vector<std::uint8_t>(std::size_t(width) * height * channels)};
    // Seeded from the size alone, so the same dimensions always give the same bytes.
    std::mt19937 random(width * 31 + height);
    // Rows with y % 7 == 3 get random bytes; the others ramp as (x·(c+1)+y) & 0xff, for example
    // x=10, c=1, y=2 gives 22.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < channels; ++c)
                p.bytes[(std::size_t(y) * width + x) * channels + c] =
                    y % 7 == 3 ? std::uint8_t(random()) : std::uint8_t((x * (c + 1) + y) & 0xff);
    return p;
}

// Callback in the shape stb_image_write expects: context is the output vector, and each call
// appends size bytes from data.
void appendTo(void* context, void* data, int size)
{
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

// Reads the whole file as bytes; a file that cannot be opened gives an empty vector.
std::vector<char> fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class PngEncoding : public SdkFixture {};

TEST_F(PngEncoding, WritesTheBytesOfTheSystemsEncoder)
{
    // One pixel, a single row, wider than tall, odd sizes and both three and four channels.
    for (const Picture& p : {picture(1, 1, 3), picture(3, 1, 3), picture(64, 48, 3), picture(640, 9, 3),
                             picture(17, 33, 4), picture(300, 200, 4)}) {
        std::vector<std::uint8_t> expected;
        // stb returns 1 on success; the row stride is width·channels, with no padding between
        // rows.
        ASSERT_EQ(1, stbi_write_png_to_func(appendTo, &expected, p.width, p.height, p.channels,
                                            p.bytes.data(), p.width * p.channels));
        EXPECT_EQ(expected, vlrsdk::PngWriter::encode(p.bytes, p.width, p.height, p.channels))
            << p.width << "x" << p.height << "x" << p.channels;
    }
}

// Allocations spread over an encoding failing in turn (its hash chains make
// thousands): the encoding throws std::bad_alloc and frees what it held
// (the address sanitizer's leak check sees the rest), and the next one
// succeeds.
TEST_F(PngEncoding, AnAllocationThatFailsThrowsBadAllocAndLeavesNothingHeld)
{
    const Picture p = picture(300, 200, 3);
    // The reference encoding is made before any failure is armed; each later success must
    // reproduce it.
    const std::vector<std::uint8_t> whole = vlrsdk::PngWriter::encode(p.bytes, p.width, p.height, p.channels);
    unsigned failed = 0;
    // nth grows by about a quarter each step: 1, 2, 3, 4, 6, 8, 11, 14, 18 and on. The loop ends
    // once nth lies past the encoding's last allocation and the call succeeds.
    for (unsigned nth = 1;; nth += nth / 4 + 1) {
        // Clears the previous injection before the next one is armed.
        vlrTestReset();
        vlrTestInjectFailure("PngWriter::allocate", nth, VLR_ERROR_OUT_OF_SYSTEM_MEMORY, 1);
        try {
            const std::vector<std::uint8_t> png =
                vlrsdk::PngWriter::encode(p.bytes, p.width, p.height, p.channels);
            // An encoding that succeeds after earlier failed ones must still produce the same
            // bytes.
            EXPECT_EQ(whole, png) << "allocation " << nth << " is past the last one";
            break;
        } catch (const std::bad_alloc&) {
            ++failed;
        }
    }
    vlrTestReset();
    // More than 20 failing points shows the sweep reached deep into the encoding, not just its
    // first allocations.
    EXPECT_GT(failed, 20u);
}

TEST_F(PngEncoding, ASaveThatRunsOutOfMemoryReportsItAndKeepsTheOldImage)
{
    vlr_framebuffer frameBuffer = makeFrameBuffer(200, 100);
    const std::string file = path("out.png");
    // The first save creates the file whose bytes the failed save must leave untouched.
    ASSERT_EQ(VLR_SUCCESS, vlrFrameBufferSaveToFile(frameBuffer, file.c_str()));
    const std::vector<char> before = fileBytes(file);
    // Sets every channel of the resolve target to 0.5, so a save that did go through would write
    // different bytes.
    vlrsdk::Registry::instance()
        .get<vlrsdk::FrameBuffer>(frameBuffer, vlrsdk::ObjectKind::FrameBuffer)
        ->resolveTarget()
        .assign(std::size_t(200) * 100 * 4, 0.5f);

    // Far into the compression buffer's growth, where the system's encoder
    // asserts.
    vlrTestInjectFailure("PngWriter::allocate", 12, VLR_ERROR_OUT_OF_SYSTEM_MEMORY, 1);
    // Inside a save, the allocation failure comes back as a status, not as a thrown
    // std::bad_alloc.
    EXPECT_EQ(VLR_ERROR_OUT_OF_SYSTEM_MEMORY, vlrFrameBufferSaveToFile(frameBuffer, file.c_str()));
    vlrTestReset();
    EXPECT_EQ(before, fileBytes(file)) << "the old image stays byte for byte";
    // Counts every entry in the test's directory; out.png must be the only one.
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(directory()))
        files += entry.exists() ? 1 : 0;
    EXPECT_EQ(1u, files) << "no temporary file is left behind";
}

}  // namespace
