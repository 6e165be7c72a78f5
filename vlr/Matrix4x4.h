// A 4x4 single-precision matrix, row-major: element (row, column) is float
// 4 * row + column. Every transform of the scene description is one of these,
// stored beside a transpose flag that travels with it to the renderer.
#pragma once

#include <array>

namespace vlr {

struct Matrix4x4 {
    std::array<float, 16> m{1.0f, 0.0f, 0.0f, 0.0f,  //
                            0.0f, 1.0f, 0.0f, 0.0f,  //
                            0.0f, 0.0f, 1.0f, 0.0f,  //
                            0.0f, 0.0f, 0.0f, 1.0f};

    float& operator()(int row, int column) { return m[4 * row + column]; }
    float operator()(int row, int column) const { return m[4 * row + column]; }

    float* data() { return m.data(); }
    const float* data() const { return m.data(); }

    bool operator==(const Matrix4x4&) const = default;
};

// The product a x b in single precision; each element is accumulated from 0
// over k = 0..3 in order, so results are the same on every build.
Matrix4x4 multiply(const Matrix4x4& a, const Matrix4x4& b);

void copyMatrix(Matrix4x4& destination, const Matrix4x4& source);

}  // namespace vlr
