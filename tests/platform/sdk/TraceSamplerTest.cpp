// The pixel sampler's low-discrepancy points.
#include <gtest/gtest.h>

#include "platform/sdk/src/trace/PixelSampler.h"

using namespace vlrsdk::trace;

// The first 16 passes of a pixel put one point of each dimension pair in
// each cell of a 4x4 grid and in each of 16 rows and 16 columns (Sobol's
// first two dimensions form a (0,2)-sequence, and Owen scrambling keeps
// that), whatever the pixel, the pair and the seed; over many pixels every
// value stays uniform.
TEST(TraceSampler, PassesCoverEachPairEvenlyAndStayUniform)
{
    double sum = 0.0, sumSquares = 0.0;
    int values = 0;
    for (uint32_t seed : {0u, 7u})
        for (uint64_t pixel = 0; pixel < 300; ++pixel)
            for (uint32_t pair = 0; pair < 20; ++pair) {
                int cells[16] = {}, rows[16] = {}, columns[16] = {};
                for (uint32_t pass = 0; pass < 16; ++pass) {
                    PixelSampler sampler(SampleSequence::LowDiscrepancy, pixel * 7919, pass, seed);
                    const Point2 p = sampler.get2D(pair);
                    ASSERT_TRUE(p.x >= 0.f && p.x < 1.f && p.y >= 0.f && p.y < 1.f);
                    ++cells[int(p.x * 4) * 4 + int(p.y * 4)];
                    ++rows[int(p.y * 16)];
                    ++columns[int(p.x * 16)];
                    sum += p.x + p.y;
                    sumSquares += p.x * p.x + p.y * p.y;
                    values += 2;
                }
                for (int i = 0; i < 16; ++i) {
                    ASSERT_EQ(cells[i], 1) << "pixel " << pixel << " pair " << pair;
                    ASSERT_EQ(rows[i], 1);
                    ASSERT_EQ(columns[i], 1);
                }
            }
    EXPECT_NEAR(sum / values, 0.5, 0.002);
    EXPECT_NEAR(sumSquares / values, 1.0 / 3.0, 0.002);
}

// Different pixels and pairs get unrelated points: the scrambles are not
// shared (a shared scramble would repeat the same pattern in every pixel).
TEST(TraceSampler, PixelsAndPairsAreDecorrelated)
{
    int samePixel = 0, samePair = 0;
    for (uint64_t pixel = 0; pixel < 1000; ++pixel) {
        PixelSampler a(SampleSequence::LowDiscrepancy, pixel, 3, 0),
            b(SampleSequence::LowDiscrepancy, pixel + 1, 3, 0);
        const Point2 pa = a.get2D(1), pb = b.get2D(1), pc = a.get2D(2);
        samePixel += std::abs(pa.x - pb.x) < 0.01f;
        samePair += std::abs(pa.x - pc.x) < 0.01f;
    }
    EXPECT_LT(samePixel, 40);  // about 20 by chance
    EXPECT_LT(samePair, 40);
}
