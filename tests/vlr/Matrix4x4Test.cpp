#include <gtest/gtest.h>

#include "vlr/Matrix4x4.h"

namespace {

vlr::Matrix4x4 sample()
{
    vlr::Matrix4x4 m;
    for (int k = 0; k < 16; ++k) m.m[k] = 0.5f * static_cast<float>(k) - 3.25f;
    return m;
}

TEST(Matrix4x4, DefaultIsIdentityAndMultiplyByIdentityKeepsTheMatrix)
{
    const vlr::Matrix4x4 identity;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            EXPECT_EQ(identity(row, column), row == column ? 1.0f : 0.0f);

    const vlr::Matrix4x4 m = sample();
    EXPECT_EQ(vlr::multiply(m, identity), m);
    EXPECT_EQ(vlr::multiply(identity, m), m);
}

TEST(Matrix4x4, MultiplyIsRowMajorWithTheLeftFactorsRows)
{
    // A translation in the fourth column times a scale: the first three
    // columns are scaled, the translation stays.
    vlr::Matrix4x4 translation;
    translation(0, 3) = 10.0f;
    translation(1, 3) = 20.0f;
    translation(2, 3) = 30.0f;
    vlr::Matrix4x4 scale;
    scale(0, 0) = scale(1, 1) = scale(2, 2) = 0.5f;

    const vlr::Matrix4x4 product = vlr::multiply(translation, scale);
    EXPECT_EQ(product(0, 0), 0.5f);
    EXPECT_EQ(product(0, 3), 10.0f);
    EXPECT_EQ(product(2, 3), 30.0f);

    const vlr::Matrix4x4 reversed = vlr::multiply(scale, translation);
    EXPECT_EQ(reversed(0, 3), 5.0f);
    EXPECT_EQ(reversed(2, 3), 15.0f);
}

TEST(Matrix4x4, MultiplyAccumulatesInSinglePrecisionInIndexOrder)
{
    // ((1e8 + 1) - 1e8) + 1 is 1 in floats; another order or a wider sum differs.
    vlr::Matrix4x4 a;
    a.m = {1e8f, 1.0f, -1e8f, 1.0f, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    vlr::Matrix4x4 b;
    b.m = {1, 0, 0, 0, 1, 1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1};
    EXPECT_EQ(vlr::multiply(a, b)(0, 0), 1.0f);
}

}  // namespace
