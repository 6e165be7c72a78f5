/*
 * Multiplies and copies row-major 4x4 matrices. Product element (row, column) sums a(row, k) *
 * b(k, column). For two identity matrices, each diagonal element sums to 1 and every other element
 * to 0.
 */
#include "vlr/Matrix4x4.h"

namespace vlr {

Matrix4x4 multiply(const Matrix4x4& a, const Matrix4x4& b)
{
    Matrix4x4 product;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += a(row, k) * b(k, column);
            product(row, column) = sum;
        }
    }
    return product;
}

void copyMatrix(Matrix4x4& destination, const Matrix4x4& source)
{
    // Assigning the std::array copies all 16 floats.
    destination.m = source.m;
}

}  // namespace vlr
