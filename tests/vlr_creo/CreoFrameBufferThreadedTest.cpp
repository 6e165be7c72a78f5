#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "CreoFrameBufferTestSupport.h"
#include "vlr_creo/CreoFrameBuffer.h"

// Many conversions of changing frames on a pool of more bands than cores:
// every conversion must see the frame of its own call, completely.
TEST(CreoFrameBufferThreaded, RepeatedConversionsSeeEachFrameWhole)
{
    frame_test::FrameFactory frames;
    const int width = 9;
    const int height = 37;
    auto frame = frames.make(width, height, std::vector<float>(4 * width * height, 0.0f));
    const int threads = static_cast<int>(std::max(2u, std::thread::hardware_concurrency())) + 3;
    vlr_creo::CreoFrameBuffer image(threads);
    image.resize(width, height);
    for (int round = 0; round < 200; ++round) {
        const float level = static_cast<float>(round % 256) / 256.0f;
        std::vector<float> rgba;
        for (int i = 0; i < width * height; ++i) rgba.insert(rgba.end(), {level, level, level, 1.0f});
        frame_test::FrameFactory::fill(*frame, rgba);
        image.update(*frame);
        const int expected = (round % 256) * 255 / 256;
        int wrong = 0;
        for (const vlr_creo::RGB8& pixel : image.buffer())
            wrong += pixel.r != expected || pixel.g != expected || pixel.b != expected;
        ASSERT_EQ(wrong, 0) << "round " << round;
    }
}
