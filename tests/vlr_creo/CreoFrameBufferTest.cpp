#include <grp.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "CreoFrameBufferTestSupport.h"
#include "tests/support/BoundedChild.h"
#include "vlr/Assert.h"
#include "vlr_creo/CreoFrameBuffer.h"

using vlr_creo::CreoFrameBuffer;
using vlr_creo::RGB8;

namespace {

class CreoFrameBufferTest : public ::testing::Test {
protected:
    frame_test::FrameFactory m_frames;
};

// Pixel (x, y) of the frame: red and green encode the position in steps of
// 1/512 (exact in single precision, so the byte is floor(k * 255 / 512)),
// blue is 0.5 and alpha 1.
std::vector<float> positionPattern(int width, int height)
{
    std::vector<float> rgba;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            rgba.insert(rgba.end(), {static_cast<float>(x % 511 + 1) / 512.0f,
                                     static_cast<float>(y % 511 + 1) / 512.0f, 0.5f, 1.0f});
        }
    }
    return rgba;
}

std::uint8_t patternByte(int position)
{
    return static_cast<std::uint8_t>((position % 511 + 1) * 255 / 512);
}

// Where frame row y, column x must land, and what it must hold.
void expectPattern(const CreoFrameBuffer& image, int width, int height, const std::string& what)
{
    ASSERT_EQ(image.buffer().size(), static_cast<std::size_t>(width) * height) << what;
    int wrong = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const RGB8& pixel = image.buffer()[static_cast<std::size_t>(height - 1 - y) * width + x];
            if (pixel.r != patternByte(x) || pixel.g != patternByte(y) || pixel.b != 127) {
                if (++wrong <= 3)
                    ADD_FAILURE() << what << ": frame pixel (" << x << ", " << y << ") became ("
                                  << int(pixel.r) << ", " << int(pixel.g) << ", " << int(pixel.b) << ")";
            }
        }
    }
    EXPECT_EQ(wrong, 0) << what;
}

}  // namespace

TEST_F(CreoFrameBufferTest, EveryRowLandsFlippedForAnySizeAndThreadCount)
{
    struct Size {
        int width;
        int height;
    };
    // 1 x 1, odd widths, a height that is no multiple of the bands (601 rows
    // in 8 bands), fewer rows than bands, and a row wider than the pattern.
    const Size sizes[] = {{1, 1}, {3, 1}, {1, 5}, {7, 3}, {5, 601}, {2, 3}, {600, 2}};
    const int threadCounts[] = {1, 3, 8, 16};
    for (int threads : threadCounts) {
        for (const Size& size : sizes) {
            const std::string what = std::to_string(size.width) + " x " + std::to_string(size.height) +
                                     " on " + std::to_string(threads) + " threads";
            auto frame = m_frames.make(size.width, size.height, positionPattern(size.width, size.height));
            CreoFrameBuffer image(threads);
            image.resize(size.width, size.height);
            image.update(*frame);
            expectPattern(image, size.width, size.height, what);
        }
    }
}

TEST_F(CreoFrameBufferTest, ColourIsMultipliedByAlphaAndLimitedTo255)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    struct Case {
        float rgba[4];
        RGB8 expected;
    };
    const Case cases[] = {
        {{0.5f, 0.25f, 1.0f, 1.0f}, {127, 63, 255}},
        {{1.0f, 1.0f, 1.0f, 0.5f}, {127, 127, 127}},
        {{2.0f, 0.0f, 1.0f, 1.0f}, {255, 0, 255}},
        {{1.0f, 1.0f, 1.0f, 0.0f}, {0, 0, 0}},
        {{0.999f, 0.004f, 0.003f, 1.0f}, {254, 1, 0}},  // truncated, not rounded
        {{2.0f, 4.0f, 1.0f, 0.25f}, {127, 255, 63}},
        // Not produced by the renderer; must not wrap around.
        {{-0.5f, nan, infinity, 1.0f}, {0, 0, 255}},
        {{1.0f, 1.0f, 1.0f, -1.0f}, {0, 0, 0}},
    };
    // All cases in one row (pixels converted four at a time), and each on
    // its own (one pixel at a time).
    std::vector<float> rgba;
    for (const Case& c : cases) rgba.insert(rgba.end(), c.rgba, c.rgba + 4);
    const int width = static_cast<int>(std::size(cases));
    auto row = m_frames.make(width, 1, rgba);
    CreoFrameBuffer image(2);
    image.resize(width, 1);
    image.update(*row);
    for (int i = 0; i < width; ++i) {
        auto single = m_frames.make(1, 1, std::vector<float>(cases[i].rgba, cases[i].rgba + 4));
        CreoFrameBuffer pixelImage(1);
        pixelImage.resize(1, 1);
        pixelImage.update(*single);
        const RGB8& expected = cases[i].expected;
        for (const RGB8& pixel : {image.buffer()[i], pixelImage.buffer()[0]}) {
            EXPECT_EQ(int(pixel.r), int(expected.r)) << "case " << i;
            EXPECT_EQ(int(pixel.g), int(expected.g)) << "case " << i;
            EXPECT_EQ(int(pixel.b), int(expected.b)) << "case " << i;
        }
    }
}

TEST_F(CreoFrameBufferTest, WorkersAreMadeOnceByTheFirstConversion)
{
    {
        CreoFrameBuffer unused(4);
        EXPECT_EQ(unused.workerCount(), 0u) << "no thread before the first conversion";
    }
    CreoFrameBuffer image(4);
    EXPECT_EQ(image.width(), -1);
    EXPECT_EQ(image.height(), -1);
    image.resize(3, 2);
    auto frame = m_frames.make(3, 2, positionPattern(3, 2));
    image.update(*frame);
    image.update(*frame);
    EXPECT_EQ(image.workerCount(), 4u);
    expectPattern(image, 3, 2, "converted twice");
    EXPECT_EQ(reinterpret_cast<const void*>(image.imageBytes()), image.buffer().data());
}

namespace {

// Runs `convert` in a child on an account no one else uses, limited to 3
// processes: the child is its only process, and two threads more fit
// (fewer where a sanitizer starts its own). Its text, or nothing where the
// child failed or died.
template <class Convert>
std::optional<std::string> convertUnderAProcessLimit(Convert&& convert)
{
    return test_support::runWithin(30, [&]() -> std::string {
        const uid_t user = 55000 + static_cast<uid_t>(getpid() % 1000);
        const struct rlimit limit = {3, 3};
        if (setrlimit(RLIMIT_NPROC, &limit) != 0 || setgroups(0, nullptr) != 0 || setgid(user) != 0 ||
            setuid(user) != 0)
            return "cannot switch to an account of its own";
        return convert();
    });
}

// How many of a 7 x 41 conversion's pixels differ from the position pattern.
int wrongPixelsOf7By41(const CreoFrameBuffer& image)
{
    int wrong = 0;
    for (int y = 0; y < 41; ++y)
        for (int x = 0; x < 7; ++x) {
            const RGB8& pixel = image.buffer()[static_cast<std::size_t>(40 - y) * 7 + x];
            wrong += pixel.r != patternByte(x) || pixel.g != patternByte(y) || pixel.b != 127;
        }
    return wrong;
}

}  // namespace

// Under a limit on the account's processes, which counts threads, the
// workers that cannot start leave their bands to the converting thread.
TEST_F(CreoFrameBufferTest, BandsOfWorkersThatCannotStartAreConvertedByTheCaller)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "a process limit needs an account of the test's own, which only root can switch to";
    const std::optional<std::string> result = convertUnderAProcessLimit([&]() -> std::string {
        auto frame = m_frames.make(7, 41, positionPattern(7, 41));
        CreoFrameBuffer image(8);
        image.resize(7, 41);
        image.update(*frame);
        return (image.workerCount() <= 2 ? "at most 2 workers, " : "too many workers, ") +
               std::to_string(wrongPixelsOf7By41(image)) + " pixels wrong";
    });
    ASSERT_TRUE(result.has_value()) << "the conversion failed or died";
    EXPECT_EQ(*result, "at most 2 workers, 0 pixels wrong");
}

namespace {

// Converts the frames {good, broken, good, good}, the broken one's copy too
// short for its size, and says how each went.
std::string convertAroundABrokenFrame(frame_test::FrameFactory& frames)
{
    auto good = frames.make(7, 41, positionPattern(7, 41));
    auto broken = frames.make(7, 41, positionPattern(7, 41));
    vlr::FrameBufferSysmem::Replacement shortCopy = broken->prepareResize(7, 41);
    shortCopy.buffer.resize(shortCopy.buffer.size() - 16);
    broken->commitResize(std::move(shortCopy));

    CreoFrameBuffer image(8);
    image.resize(7, 41);
    std::string outcome;
    for (const vlr::FrameBufferSysmem* frame : {good.get(), broken.get(), good.get(), good.get()}) {
        image.clear();
        try {
            image.update(*frame);
        } catch (const vlr::AssertionError&) {
            outcome += "threw ";
            continue;
        }
        const int wrong = wrongPixelsOf7By41(image);
        outcome += wrong == 0 ? "converted " : std::to_string(wrong) + " wrong ";
    }
    return outcome;
}

}  // namespace

// After a frame whose bands threw, the next frames convert, whether the
// workers or the calling thread converted the bands that threw.
TEST_F(CreoFrameBufferTest, AFrameAfterABrokenOneConverts)
{
    const std::string expected = "converted threw converted converted ";
    {
        SCOPED_TRACE("every worker started");
        EXPECT_EQ(convertAroundABrokenFrame(m_frames), expected);
    }
    SCOPED_TRACE("under a process limit");
    if (geteuid() != 0)
        GTEST_SKIP() << "a process limit needs an account of the test's own, which only root can switch to";
    const std::optional<std::string> result =
        convertUnderAProcessLimit([&] { return convertAroundABrokenFrame(m_frames); });
    ASSERT_TRUE(result.has_value()) << "the conversion failed or died";
    EXPECT_EQ(*result, expected);
}

TEST_F(CreoFrameBufferTest, ResizeKeepsPixelsAndBlanksNewOnes)
{
    auto frame = m_frames.make(2, 2, std::vector<float>(16, 1.0f));
    CreoFrameBuffer image(2);
    image.resize(2, 2);
    image.update(*frame);
    image.resize(3, 2);
    ASSERT_EQ(image.buffer().size(), 6u);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(int(image.buffer()[i].g), 255);
    for (std::size_t i = 4; i < 6; ++i) EXPECT_EQ(int(image.buffer()[i].g), 0);
}

TEST_F(CreoFrameBufferTest, BrokenPreconditionsThrowAndLeaveTheConverterUsable)
{
    EXPECT_THROW(CreoFrameBuffer(0), vlr::AssertionError);
    CreoFrameBuffer image(3);
    EXPECT_THROW(image.resize(0, 2), vlr::AssertionError);
    EXPECT_THROW(image.resize(2, -1), vlr::AssertionError);

    auto frame = m_frames.make(4, 3, positionPattern(4, 3));
    EXPECT_THROW(image.update(*frame), vlr::AssertionError) << "never resized";
    image.resize(4, 2);
    EXPECT_THROW(image.update(*frame), vlr::AssertionError) << "height differs";
    image.resize(5, 3);
    EXPECT_THROW(image.update(*frame), vlr::AssertionError) << "width differs";

    image.resize(4, 3);
    image.update(*frame);
    expectPattern(image, 4, 3, "after the failures");
}
