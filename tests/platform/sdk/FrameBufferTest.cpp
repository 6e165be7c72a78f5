// Frame buffers: the size-then-data protocol, clearing, resolving and PNG
// output.
#include <signal.h>
#include <sys/resource.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <iostream>

#include <stb_image.h>

#include "SdkFixture.h"
#include "platform/sdk/src/FileReplacement.h"
#include "platform/sdk/src/FrameBuffer.h"
#include "platform/sdk/src/Registry.h"
#include "platform/sdk/src/StatusError.h"
#include "tests/support/SaveTargets.h"

namespace {

// Frame-buffer tests, with helpers that read a buffer's data and render passes into a colour
// output.
class FrameBuffers : public SdkFixture {
protected:
    std::vector<float> read(vlr_framebuffer frameBuffer)
    {
        // Follows the size-then-data protocol: a null query gives the size in bytes, and a copy of
        // that many bytes must report the same count. For a 4×2 RGBA buffer that is 128 bytes, or
        // 32 floats.
        size_t size = 0;
        EXPECT_EQ(VLR_SUCCESS, vlrFrameBufferGetInfo(frameBuffer, VLR_FRAMEBUFFER_DATA, 0, nullptr, &size));
        std::vector<float> data(size / sizeof(float));
        size_t written = 0;
        EXPECT_EQ(VLR_SUCCESS,
                  vlrFrameBufferGetInfo(frameBuffer, VLR_FRAMEBUFFER_DATA, size, data.data(), &written));
        EXPECT_EQ(size, written);
        return data;
    }

    // Renders `passes` passes of an empty scene into `aov`.
    void render(vlr_framebuffer aov, int passes)
    {
        // Also makes aov the context's colour output, replacing any earlier one.
        ASSERT_EQ(VLR_SUCCESS, vlrContextSetAOV(m_context, VLR_AOV_COLOR, aov));
        for (int i = 0; i < passes; ++i) ASSERT_EQ(VLR_SUCCESS, vlrContextRender(m_context));
    }
};

TEST_F(FrameBuffers, SizeQueryThenBoundedCopy)
{
    // The byte counts are width × height × components × 4 bytes a float: 5×3×3×4 = 180, and
    // 800×600×4×4 = 7680000.
    struct Case {
        unsigned width, height;
        int components;
        size_t bytes;
    };
    for (const Case& c : {Case{800, 600, 4, 7680000}, Case{1, 1, 4, 16}, Case{5, 3, 3, 180}}) {
        vlr_framebuffer frameBuffer = makeFrameBuffer(c.width, c.height, c.components);
        size_t size = 0;
        ASSERT_EQ(VLR_SUCCESS, vlrFrameBufferGetInfo(frameBuffer, VLR_FRAMEBUFFER_DATA, 0, nullptr, &size));
        EXPECT_EQ(c.bytes, size);
        // Eight spare bytes filled with 0xAB reveal any write past the size given.
        std::vector<unsigned char> data(size + 8, 0xAB);
        size_t written = 0;
        // A 10-byte limit ends partway through the third float, yet written is 10, so the copy
        // counts bytes and not whole floats.
        ASSERT_EQ(VLR_SUCCESS,
                  vlrFrameBufferGetInfo(frameBuffer, VLR_FRAMEBUFFER_DATA, 10, data.data(), &written));
        EXPECT_EQ(10u, written);
        EXPECT_EQ(0xAB, data[10]) << "nothing past the size given";
        // Offering size + 8 bytes still writes only size.
        ASSERT_EQ(VLR_SUCCESS, vlrFrameBufferGetInfo(frameBuffer, VLR_FRAMEBUFFER_DATA, data.size(),
                                                     data.data(), &written));
        EXPECT_EQ(size, written) << "never more than the buffer holds";
    }
    vlr_framebuffer frameBuffer = makeFrameBuffer(2, 2);
    size_t size = 0;
    // An unknown info key is refused.
    EXPECT_EQ(VLR_ERROR_INVALID_PARAMETER, vlrFrameBufferGetInfo(frameBuffer, 0x1302, 0, nullptr, &size));

    vlr_framebuffer refused = nullptr;
    const vlr_framebuffer_desc desc{2, 2};
    // Neither of these two formats is accepted, and both are reported as an unsupported image
    // format.
    EXPECT_EQ(VLR_ERROR_UNSUPPORTED_IMAGE_FORMAT,
              vlrContextCreateFrameBuffer(m_context, {4, 1}, &desc, &refused));
    EXPECT_EQ(VLR_ERROR_UNSUPPORTED_IMAGE_FORMAT,
              vlrContextCreateFrameBuffer(m_context, {2, 3}, &desc, &refused));
}

TEST_F(FrameBuffers, ResolveNeedsEqualSizesAndClearRestarts)
{
    vlr_framebuffer aov = makeFrameBuffer(4, 2);
    vlr_framebuffer output = makeFrameBuffer(4, 2);
    // Two passes of an empty scene, then a resolve. A 4×2 RGBA target holds 32 floats, and index 3
    // is the first pixel's alpha.
    render(aov, 2);
    ASSERT_EQ(VLR_SUCCESS, vlrContextResolveFrameBuffer(m_context, aov, output, 1));
    const std::vector<float> resolved = read(output);
    ASSERT_EQ(32u, resolved.size());
    EXPECT_FLOAT_EQ(1.f, resolved[3]) << "resolved pixels are opaque";

    // A 2×4 target has as many pixels as the 4×2 one but is refused, because width and height must
    // each match.
    EXPECT_EQ(VLR_ERROR_INVALID_PARAMETER,
              vlrContextResolveFrameBuffer(m_context, aov, makeFrameBuffer(2, 4), 1));

    // After a clear, the output reads as all zeros, and resolving it gives zeros too, alpha
    // included, unlike the alpha of 1 after rendered passes.
    ASSERT_EQ(VLR_SUCCESS, vlrFrameBufferClear(aov));
    EXPECT_EQ(std::vector<float>(32, 0.f), read(aov));
    ASSERT_EQ(VLR_SUCCESS, vlrContextResolveFrameBuffer(m_context, aov, output, 1));
    EXPECT_EQ(std::vector<float>(32, 0.f), read(output)) << "a cleared buffer resolves to an empty image";
    // Clearing a resolve target also succeeds.
    ASSERT_EQ(VLR_SUCCESS, vlrFrameBufferClear(output));
}

TEST_F(FrameBuffers, EachBufferHoldsOnlyWhatItsUseNeeds)
{
    // The colour output keeps the sums of its passes, the resolve target its
    // pixels: 16 bytes a pixel each, not both in both.
    vlr_framebuffer aov = makeFrameBuffer(64, 32);
    vlr_framebuffer output = makeFrameBuffer(64, 32);
    // Goes past the C API into the registry to read how many bytes a buffer holds.
    auto stored = [](vlr_framebuffer frameBuffer) {
        return vlrsdk::Registry::instance()
            .get<vlrsdk::FrameBuffer>(frameBuffer, vlrsdk::ObjectKind::FrameBuffer)
            ->storedBytes();
    };
    // 16 bytes a pixel is four floats, so 64×32 pixels need 32768 bytes.
    const size_t onePixelStore = 16u * 64 * 32;
    // Neither buffer stores anything before the first render or resolve.
    EXPECT_EQ(0u, stored(aov));
    EXPECT_EQ(0u, stored(output));
    render(aov, 2);
    ASSERT_EQ(VLR_SUCCESS, vlrContextResolveFrameBuffer(m_context, aov, output, 1));
    EXPECT_EQ(onePixelStore, stored(aov));
    EXPECT_EQ(onePixelStore, stored(output));
    EXPECT_FLOAT_EQ(1.f, read(output)[3]);
    EXPECT_EQ(onePixelStore, stored(output)) << "reading makes no second copy";
}

TEST_F(FrameBuffers, ThreeComponentBuffersDropAlpha)
{
    vlr_framebuffer frameBuffer = makeFrameBuffer(2, 1, 3);
    // Two RGBA pixels go straight into the resolve target. The 3-component buffer reads back only
    // RGB, so 4 and 8 are dropped.
    vlrsdk::Registry::instance()
        .get<vlrsdk::FrameBuffer>(frameBuffer, vlrsdk::ObjectKind::FrameBuffer)
        ->resolveTarget() = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ((std::vector<float>{1, 2, 3, 5, 6, 7}), read(frameBuffer));
    float partial[3] = {0, 0, 0};
    size_t written = 0;
    // Ten bytes cover two whole floats and half of a third, so partial[1] holds 2.
    ASSERT_EQ(VLR_SUCCESS, vlrFrameBufferGetInfo(frameBuffer, VLR_FRAMEBUFFER_DATA, 10, partial, &written));
    EXPECT_EQ(10u, written);
    EXPECT_EQ(2.f, partial[1]);
}

TEST_F(FrameBuffers, SavesDisplayReadyPixelsAsRgbPng)
{
    vlr_framebuffer frameBuffer = makeFrameBuffer(3, 1);
    {
        auto object = vlrsdk::Registry::instance().get<vlrsdk::FrameBuffer>(frameBuffer,
                                                                            vlrsdk::ObjectKind::FrameBuffer);
        // Three RGBA pixels whose alphas (0.3, 1, 0) are dropped. Each channel becomes value × 255
        // rounded and clamped: 0.25 gives 64 (63.75), 0.999 gives 255 (254.7) and 0.0019 gives 0
        // (0.48). -1 clamps to 0, 2 to 255, and NaN becomes 0.
        object->resolveTarget() = {-1.f,    0.5f, 2.f,           0.3f,        0.25f,          0.999f,
                                   0.0019f, 1.f,  std::nanf(""), 1.f / 255.f, 254.6f / 255.f, 0.f};
    }
    const std::string file = path("out.png");
    ASSERT_EQ(VLR_SUCCESS, vlrFrameBufferSaveToFile(frameBuffer, file.c_str()));
    int width = 0, height = 0, channels = 0;
    unsigned char* pixels = stbi_load(file.c_str(), &width, &height, &channels, 0);
    ASSERT_NE(nullptr, pixels);
    EXPECT_EQ(3, width);
    EXPECT_EQ(1, height);
    EXPECT_EQ(3, channels) << "RGB, alpha dropped";
    EXPECT_EQ((std::vector<unsigned char>{0, 128, 255, 64, 255, 0, 0, 1, 255}),
              std::vector<unsigned char>(pixels, pixels + 9));
    stbi_image_free(pixels);

    // A path into a missing folder and an empty path both fail as I/O errors. Only a null path is
    // a NULLPTR error.
    EXPECT_EQ(VLR_ERROR_IO_ERROR,
              vlrFrameBufferSaveToFile(frameBuffer, (directory() / "missing" / "out.png").c_str()));
    EXPECT_EQ(VLR_ERROR_IO_ERROR, vlrFrameBufferSaveToFile(frameBuffer, ""));
    EXPECT_EQ(VLR_ERROR_NULLPTR, vlrFrameBufferSaveToFile(frameBuffer, nullptr));
}

TEST_F(FrameBuffers, AFailedSaveReportsAnErrorAndKeepsTheOldImage)
{
    vlr_framebuffer frameBuffer = makeFrameBuffer(64, 64);
    const std::string file = path("out.png");
    ASSERT_EQ(VLR_SUCCESS, vlrFrameBufferSaveToFile(frameBuffer, file.c_str()));
    // The size and time of the good save are kept to show that the failed save left the file
    // alone.
    const auto before = std::filesystem::file_size(file);
    const auto lastWrite = std::filesystem::last_write_time(file);

    // A disk that fills up after a few bytes: a file size limit makes every
    // write past it fail (with the signal it would raise ignored).
    struct rlimit limit {};
    ASSERT_EQ(0, getrlimit(RLIMIT_FSIZE, &limit));
    // A 16-byte soft limit on file size, with the hard limit unchanged so the saved limit can be
    // put back.
    const struct rlimit full {
        16, limit.rlim_max
    };
    // A write past the limit would otherwise raise SIGXFSZ and end the process. With the signal
    // ignored, the write fails with EFBIG instead.
    void (*oldHandler)(int) = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &full));
    const int status = vlrFrameBufferSaveToFile(frameBuffer, file.c_str());
    // The limit and handler are restored right after the one save, so the checks below can read
    // files normally.
    setrlimit(RLIMIT_FSIZE, &limit);
    signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(VLR_ERROR_IO_ERROR, status);
    EXPECT_EQ(before, std::filesystem::file_size(file)) << "the previous image is whole";
    EXPECT_EQ(lastWrite, std::filesystem::last_write_time(file));
    // Every entry in the test folder is counted, and out.png must be the only one.
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(directory()))
        files += entry.exists() ? 1 : 0;
    EXPECT_EQ(1u, files) << "no temporary file is left behind";

    // A folder in the target's place is not replaced.
    std::filesystem::create_directory(path("folder.png"));
    EXPECT_EQ(VLR_ERROR_IO_ERROR, vlrFrameBufferSaveToFile(frameBuffer, path("folder.png").c_str()));
    EXPECT_TRUE(std::filesystem::is_directory(path("folder.png")));
}

TEST_F(FrameBuffers, ASaveReplacesOnlyNothingARegularFileOrTheFileALinkLeadsTo)
{
    vlr_framebuffer frameBuffer = makeFrameBuffer(8, 8);
    // Each row of saveTargetCases builds one kind of target in its own folder and says whether a
    // save there should succeed. Rows this system cannot build are reported and skipped.
    for (const test_support::SaveTargetCase& row : test_support::saveTargetCases()) {
        SCOPED_TRACE(row.name);
        const std::filesystem::path folder = directory() / row.name;
        std::filesystem::create_directory(folder);
        const test_support::SaveTargetRow target(row, folder / "out.png");
        if (!target.available()) {
            std::cout << "[  SKIPPED ] " << row.name << ": cannot be made here\n";
            continue;
        }
        const std::string file = target.path().string();
        EXPECT_EQ(row.saved,
                  target.run([&] { return vlrFrameBufferSaveToFile(frameBuffer, file.c_str()) == 0; }));
        target.expectKept();
        EXPECT_EQ(target.strays(), std::vector<std::string>{});
        if (row.saved) {
            const std::string png = test_support::SaveTargetRow::readAll(target.savedFile());
            // The PNG signature spells "PNG" in bytes 1 to 3.
            EXPECT_EQ(png.substr(1, 3), "PNG");
        }
    }
}

// A failed save leaves the system's cause in errno for the caller to report;
// what is no file of the system's making has none.
TEST_F(FrameBuffers, AFailedSaveLeavesTheSystemsCauseInErrno)
{
    vlr_framebuffer frameBuffer = makeFrameBuffer(64, 64);
    // The owner may read and enter the folder but not write to it, so creating a file inside fails
    // with EACCES.
    std::filesystem::create_directory(path("read-only"));
    std::filesystem::permissions(path("read-only"),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    std::filesystem::create_directory(path("folder.png"));
    std::ofstream(path("full.png")) << "old";
    // Each case pairs a path with the errno expected after its failed save. The folder case
    // expects 0, so the save itself must reset errno.
    const struct Case {
        std::string path;
        int cause;
        bool fullDisk;
    } cases[] = {
        {path("missing/out.png"), ENOENT, false},
        {path("read-only/out.png"), EACCES, false},
        {path(std::string(NAME_MAX + 1, 'n')), ENAMETOOLONG, false},
        {path("full.png"), EFBIG, true},
        {path("folder.png"), 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.substr(directory().string().size()));
        // Permission checks do not hold back root.
        if (c.cause == EACCES && ::geteuid() == 0) continue;
        // Each case runs through runWithin, and its result is compared as one "status errno"
        // string. The full-disk case ignores SIGXFSZ and limits file size to 16 bytes, so writing
        // the PNG fails with EFBIG.
        const std::optional<std::string> cause = test_support::runWithin(10, [&] {
            if (c.fullDisk) {
                ::signal(SIGXFSZ, SIG_IGN);
                const struct rlimit full = {16, 16};
                ::setrlimit(RLIMIT_FSIZE, &full);
            }
            // errno starts at -1, which no call sets, so a save that left errno untouched would
            // not match any expected cause.
            errno = -1;
            const int status = vlrFrameBufferSaveToFile(frameBuffer, c.path.c_str());
            return std::to_string(status) + " " + std::to_string(errno);
        });
        // A missing folder, for example, yields the I/O error status, a space and ENOENT's number.
        EXPECT_EQ(cause, std::to_string(VLR_ERROR_IO_ERROR) + " " + std::to_string(c.cause));
    }
    std::filesystem::permissions(path("read-only"), std::filesystem::perms::owner_all);
}

// Calls FileReplacement::write directly. Each refusal must throw StatusError with the I/O error
// status and a message that quotes the path and gives the reason.
TEST(FileReplacements, ARefusalNamesThePathAndWhatIsThere)
{
    test_support::TemporaryDirectory directory;
    const std::string fifo = (directory / "fifo").string();
    ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
    const std::string dangling = (directory / "dangling").string();
    // The link leads to a name that was never created.
    std::filesystem::create_symlink(directory / "nowhere", dangling);
    // The first three reasons describe what stands at the path. The last two match the C library's
    // text for ENOENT and ENAMETOOLONG.
    const struct Case {
        std::string path;
        std::string reason;
    } cases[] = {
        {fifo, "a FIFO, not a regular file"},
        {directory.path().string(), "a folder, not a regular file"},
        {dangling, "a symbolic link that leads nowhere"},
        {(directory / "missing" / "file").string(), "No such file or directory"},
        {(directory / std::string(NAME_MAX + 1, 'n')).string(), "File name too long"},
    };
    for (const Case& c : cases) {
        try {
            vlrsdk::FileReplacement::write(c.path, "x", 1);
            // Reaching this line means the write was not refused.
            ADD_FAILURE() << c.path << " was written";
        } catch (const vlrsdk::StatusError& error) {
            EXPECT_EQ(VLR_ERROR_IO_ERROR, error.status());
            EXPECT_NE(std::string(error.what()).find("\"" + c.path + "\""), std::string::npos)
                << error.what();
            EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
        }
    }
}

}  // namespace
