// Images from caller memory and from PNG, JPEG, BMP and HDR files.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>

#include <stb_image_write.h>

#include "SdkFixture.h"
#include "platform/sdk/src/Image.h"
#include "platform/sdk/src/Registry.h"
#include "platform/sdk/src/trace/Texture.h"
#include "tests/support/DefaultSignals.h"

namespace {

class Images : public SdkFixture {
protected:
    // The texels the renderer will read for an image handle.
    vlrsdk::trace::ImagePtr texels(vlr_image image)
    {
        return vlrsdk::Registry::instance().get<vlrsdk::Image>(image, vlrsdk::ObjectKind::Image)->texels();
    }

    vlr_image fromFile(const std::string& file)
    {
        vlr_image image = nullptr;
        EXPECT_EQ(VLR_SUCCESS, vlrContextCreateImageFromFile(m_context, file.c_str(), &image)) << file;
        return image ? keep(image) : nullptr;
    }

    // The status of reading `file`; an image made anyway is released.
    int statusOf(const std::string& file)
    {
        vlr_image image = nullptr;
        const int status = vlrContextCreateImageFromFile(m_context, file.c_str(), &image);
        if (image) keep(image);
        return status;
    }

    // Runs `body` in a child process that a hang cannot outlive: a reader
    // that blocks or spins is killed after `seconds` and the test fails
    // instead of stalling. The child's exit status is body's result.
    static int boundedInChild(const std::function<int()>& body, unsigned seconds = 20)
    {
        const pid_t child = fork();
        if (child == 0) {
            test_support::restoreDefaultSignals();
            alarm(seconds);
            _exit(body());
        }
        int status = 0;
        if (child < 0 || waitpid(child, &status, 0) != child) return -1000;
        if (WIFSIGNALED(status)) return -2000 - WTERMSIG(status);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1000;
    }
};

// A 2 x 1 image: red, then a half-grey with alpha 128.
const unsigned char kPixels[] = {255, 0, 0, 255, 128, 128, 128, 128};

void writeBytes(const std::string& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), std::streamsize(bytes.size()));
}

std::string readBytes(const std::string& file)
{
    std::ifstream stream(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), {});
}

// The start of a PNG file: signature and an RGBA header chunk claiming the
// given size (stb_image checks no CRC), then the end chunk with no pixels.
std::string pngHeaderOnly(uint32_t width, uint32_t height)
{
    auto be32 = [](uint32_t v) {
        return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    };
    std::string png = "\x89PNG\r\n\x1a\n";
    png += be32(13) + "IHDR" + be32(width) + be32(height) + std::string("\x08\x06\x00\x00\x00", 5) + be32(0);
    png += be32(0) + "IEND" + be32(0);
    return png;
}

TEST_F(Images, FromMemoryInEachAcceptedFormat)
{
    const vlr_image_desc desc{2, 1, 1, 0, 0};
    vlr_image image = nullptr;

    // 8-bit pixels stay 8-bit: four bytes a texel.
    ASSERT_EQ(VLR_SUCCESS,
              vlrContextCreateImage(m_context, {4, VLR_COMPONENT_TYPE_UINT8}, &desc, kPixels, &image));
    auto rgba = texels(keep(image));
    EXPECT_EQ(std::vector<uint8_t>(kPixels, kPixels + 8), rgba->bytes);
    EXPECT_TRUE(rgba->texels.empty());

    // Three components with a padded row: alpha becomes opaque.
    const unsigned char rgbPadded[] = {0, 255, 0, 0, 0, 255, 7, 7};
    const vlr_image_desc padded{2, 1, 1, 8, 0};
    ASSERT_EQ(VLR_SUCCESS,
              vlrContextCreateImage(m_context, {3, VLR_COMPONENT_TYPE_UINT8}, &padded, rgbPadded, &image));
    EXPECT_EQ((std::vector<uint8_t>{0, 255, 0, 255, 0, 0, 255, 255}), texels(keep(image))->bytes);

    const float linear[] = {2.5f, 0.25f, 0.f, 0.5f, 0.f, 1.f};
    ASSERT_EQ(VLR_SUCCESS,
              vlrContextCreateImage(m_context, {3, VLR_COMPONENT_TYPE_FLOAT32}, &desc, linear, &image));
    auto hdr = texels(keep(image));
    EXPECT_TRUE(hdr->bytes.empty());
    EXPECT_EQ((std::vector<float>{2.5f, 0.25f, 0.f, 1.f, 0.5f, 0.f, 1.f, 1.f}), hdr->texels);
}

TEST_F(Images, EightBitTexelsAreDecodedToLinearWhenFetched)
{
    const vlr_image_desc desc{2, 1, 1, 0, 0};
    vlr_image image = nullptr;
    ASSERT_EQ(VLR_SUCCESS,
              vlrContextCreateImage(m_context, {4, VLR_COMPONENT_TYPE_UINT8}, &desc, kPixels, &image));
    const auto stored = texels(keep(image));
    using vlrsdk::trace::fetchTexel;
    using vlrsdk::trace::srgbToLinear;

    // As a colour: red, green and blue sRGB-decoded, alpha as it is.
    const std::array<float, 4> grey = fetchTexel(*stored, 1, true);
    EXPECT_FLOAT_EQ(srgbToLinear(128 / 255.f), grey[0]);
    EXPECT_NEAR(0.2158f, grey[2], 1e-4f);
    EXPECT_FLOAT_EQ(128 / 255.f, grey[3]);
    // As a value (weights, normals): byte / 255.
    EXPECT_EQ((std::array<float, 4>{128 / 255.f, 128 / 255.f, 128 / 255.f, 128 / 255.f}),
              fetchTexel(*stored, 1, false));

    // A texture lookup at the texel's centre returns the decoded texel.
    const vlrsdk::trace::Texture colour(stored, true);
    EXPECT_FLOAT_EQ(1.f, colour.lookup(0.25f, 0.5f)[0]);
    EXPECT_FLOAT_EQ(srgbToLinear(128 / 255.f), colour.lookup(0.75f, 0.5f)[1]);
}

TEST_F(Images, FromMemoryRefusesWhatItCannotHold)
{
    const size_t before = vlrTestLiveObjectCount();
    const vlr_image_desc desc{2, 1, 1, 0, 0};
    const vlr_image_desc empty{0, 1, 1, 0, 0};
    const vlr_image_desc volume{2, 1, 2, 0, 0};
    const vlr_image_desc shortPitch{2, 1, 1, 4, 0};
    const vlr_image_desc beyondLimit{8193, 8192, 1, 0, 0};
    vlr_image image = nullptr;
    EXPECT_EQ(VLR_ERROR_UNSUPPORTED_IMAGE_FORMAT,
              vlrContextCreateImage(m_context, {2, 1}, &desc, kPixels, &image));
    EXPECT_EQ(VLR_ERROR_UNSUPPORTED_IMAGE_FORMAT,
              vlrContextCreateImage(m_context, {4, 2}, &desc, kPixels, &image));
    EXPECT_EQ(VLR_ERROR_INVALID_IMAGE, vlrContextCreateImage(m_context, {4, 1}, &empty, kPixels, &image));
    EXPECT_EQ(VLR_ERROR_INVALID_IMAGE, vlrContextCreateImage(m_context, {4, 1}, &volume, kPixels, &image));
    EXPECT_EQ(VLR_ERROR_INVALID_PARAMETER,
              vlrContextCreateImage(m_context, {4, 1}, &shortPitch, kPixels, &image));
    EXPECT_EQ(VLR_ERROR_OUT_OF_SYSTEM_MEMORY,
              vlrContextCreateImage(m_context, {4, 1}, &beyondLimit, kPixels, &image));
    EXPECT_EQ(VLR_ERROR_NULLPTR, vlrContextCreateImage(m_context, {4, 1}, &desc, nullptr, &image));
    EXPECT_EQ(VLR_ERROR_NULLPTR, vlrContextCreateImage(m_context, {4, 1}, nullptr, kPixels, &image));
    EXPECT_EQ(before, vlrTestLiveObjectCount());
}

TEST_F(Images, FromEachFileType)
{
    ASSERT_TRUE(stbi_write_png(path("a.png").c_str(), 2, 1, 4, kPixels, 8));
    ASSERT_TRUE(stbi_write_bmp(path("a.bmp").c_str(), 2, 1, 4, kPixels));
    ASSERT_TRUE(stbi_write_jpg(path("a.jpg").c_str(), 2, 1, 4, kPixels, 100));
    const float radiance[] = {4.f, 0.5f, 0.f, 0.f, 0.f, 2.f};
    ASSERT_TRUE(stbi_write_hdr(path("a.hdr").c_str(), 2, 1, 3, radiance));

    auto png = texels(fromFile(path("a.png")));
    ASSERT_EQ(2, png->width);
    ASSERT_EQ(1, png->height);
    EXPECT_EQ(std::vector<uint8_t>(kPixels, kPixels + 8), png->bytes);
    EXPECT_TRUE(png->texels.empty());

    auto bmp = texels(fromFile(path("a.bmp")));
    ASSERT_EQ(8u, bmp->bytes.size());
    EXPECT_EQ(255, bmp->bytes[0]);

    auto jpg = texels(fromFile(path("a.jpg")));
    ASSERT_EQ(8u, jpg->bytes.size());
    EXPECT_GT(jpg->bytes[0], 200) << "mostly red";
    EXPECT_EQ(255, jpg->bytes[3]) << "no alpha in JPEG";

    auto hdr = texels(fromFile(path("a.hdr")));
    EXPECT_TRUE(hdr->bytes.empty());
    ASSERT_EQ(8u, hdr->texels.size());
    EXPECT_NEAR(4.f, hdr->texels[0], 0.05f);
    EXPECT_NEAR(2.f, hdr->texels[6], 0.05f);
}

TEST_F(Images, UnreadableFilesCreateNothing)
{
    std::ofstream(path("garbage.png")) << "not an image";
    const size_t before = vlrTestLiveObjectCount();
    vlr_image image = reinterpret_cast<vlr_image>(0x1);
    EXPECT_EQ(VLR_ERROR_IO_ERROR,
              vlrContextCreateImageFromFile(m_context, path("missing.png").c_str(), &image));
    EXPECT_EQ(VLR_ERROR_INVALID_IMAGE,
              vlrContextCreateImageFromFile(m_context, path("garbage.png").c_str(), &image));
    EXPECT_EQ(VLR_ERROR_NULLPTR, vlrContextCreateImageFromFile(m_context, nullptr, &image));
    EXPECT_EQ(reinterpret_cast<vlr_image>(0x1), image) << "the out handle is left alone";
    EXPECT_EQ(before, vlrTestLiveObjectCount());
}

TEST_F(Images, OnlyRegularFilesAreRead)
{
    // A named pipe without a writer blocks an open for reading forever;
    // /dev/zero never ends.
    ASSERT_EQ(0, mkfifo(path("pipe.png").c_str(), 0600));
    std::filesystem::create_directory(path("folder.png"));
    const std::string cases[] = {path("pipe.png"), path("folder.png"), "/dev/zero"};
    for (const std::string& file : cases)
        EXPECT_EQ(-VLR_ERROR_IO_ERROR, boundedInChild([&] { return -statusOf(file); })) << file;
}

TEST_F(Images, SizeIsReadFromTheHeaderAndRefusedBeyondTheLimit)
{
    // The header alone decides: no pixel is decoded (there are none). At the
    // limit the size passes and decoding then finds no pixels.
    writeBytes(path("beyond.png"), pngHeaderOnly(16384, 16384));
    writeBytes(path("wide.png"), pngHeaderOnly(8193, 8192));
    writeBytes(path("limit.png"), pngHeaderOnly(8192, 8192));
    EXPECT_EQ(VLR_ERROR_OUT_OF_SYSTEM_MEMORY, statusOf(path("beyond.png")));
    EXPECT_EQ(VLR_ERROR_OUT_OF_SYSTEM_MEMORY, statusOf(path("wide.png")));
    EXPECT_EQ(VLR_ERROR_INVALID_IMAGE, statusOf(path("limit.png")));
    static_assert(vlrsdk::Image::kMaxPixels == 8192u * 8192u);
}

TEST_F(Images, TruncatedOrDamagedRunLengthHdrIsRefusedWithoutHanging)
{
    // 16 pixels wide: stb_image writes (and reads) run-length encoded rows.
    std::vector<float> radiance(16 * 4 * 3);
    for (size_t i = 0; i < radiance.size(); ++i) radiance[i] = float(i % 7) * 0.5f;
    ASSERT_TRUE(stbi_write_hdr(path("whole.hdr").c_str(), 16, 4, 3, radiance.data()));
    const std::string whole = readBytes(path("whole.hdr"));
    const size_t pixelsStart = whole.find("+X 16\n") + 6;
    ASSERT_LT(pixelsStart, whole.size());
    EXPECT_EQ(VLR_SUCCESS, statusOf(path("whole.hdr")));

    struct Case {
        std::string name;
        std::string bytes;
    };
    std::vector<Case> cases;
    // Cut anywhere in the pixels, including inside a run and a row marker.
    for (size_t size = pixelsStart; size < whole.size(); size += 7)
        cases.push_back({"cut at " + std::to_string(size), whole.substr(0, size)});
    cases.push_back({"cut before the last byte", whole.substr(0, whole.size() - 1)});
    // A zero-length dump at the start of the first row's red channel.
    std::string zeroCount = whole;
    zeroCount[pixelsStart + 4] = '\0';
    cases.push_back({"zero-length count", zeroCount});

    for (const Case& c : cases) {
        writeBytes(path("damaged.hdr"), c.bytes);
        EXPECT_EQ(-VLR_ERROR_INVALID_IMAGE, boundedInChild([&] { return -statusOf(path("damaged.hdr")); }))
            << c.name;
    }
}

}  // namespace
