/*
 * Derives normal and rotation data from the row-major object-to-world matrices. normalMatrix
 * builds the inverse transpose of the upper 3x3, which carries normals. rotationFrame reduces the
 * matrix's axis columns to a unit frame and keeps the identity frame when any axis is unusable.
 */
#include "Transform.h"

#include <cmath>

namespace vlrsdk::trace {

bool normalMatrix(const Matrix& m, float out[9])
{
    const float a = m[0], b = m[1], c = m[2];
    const float d = m[4], e = m[5], f = m[6];
    const float g = m[8], h = m[9], i = m[10];
    // c00, c01 and c02 are the cofactors of the first row. Expanding along that row gives the
    // determinant, so the same three values serve both the determinant and the first output row.
    const float c00 = e * i - f * h, c01 = f * g - d * i, c02 = d * h - e * g;
    const float det = a * c00 + b * c01 + c * c02;
    // NaN, infinite and near-zero determinants are rejected before the division. For an identity
    // matrix det is 1 and out becomes the identity.
    if (!std::isfinite(det) || std::fabs(det) < 1e-30f) return false;
    // Inverse transpose = cofactor matrix / det.
    const float inv = 1.f / det;
    out[0] = c00 * inv;
    out[1] = c01 * inv;
    out[2] = c02 * inv;
    out[3] = (c * h - b * i) * inv;
    out[4] = (a * i - c * g) * inv;
    out[5] = (b * g - a * h) * inv;
    out[6] = (b * f - c * e) * inv;
    out[7] = (c * d - a * f) * inv;
    out[8] = (a * e - b * d) * inv;
    // Dividing by a tiny but accepted determinant can still overflow, so each entry is checked
    // after the division as well.
    for (int k = 0; k < 9; ++k)
        if (!std::isfinite(out[k])) return false;
    return true;
}

Frame rotationFrame(const Matrix& m)
{
    Vec3 x = matrixAxis(m, 0), y = matrixAxis(m, 1), z = matrixAxis(m, 2);
    // The bound of 1e-20 on the squared length rejects axes shorter than about 1e-10, where
    // normalising would divide by zero or blow up.
    const bool usable = isFinite(x) && isFinite(y) && isFinite(z) && lengthSquared(x) > 1e-20f &&
                        lengthSquared(y) > 1e-20f && lengthSquared(z) > 1e-20f;
    Frame frame;
    // A default Frame holds the identity's axes: t is +X, b is +Y and n is +Z.
    if (!usable) return frame;
    frame.t = normalize(x);
    frame.b = normalize(y);
    frame.n = normalize(z);
    return frame;
}

}  // namespace vlrsdk::trace
