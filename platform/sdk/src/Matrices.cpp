/*
 * Converts API matrices to the renderer's row-major trace::Matrix, strips scale from a frame's
 * axes and builds a look-at camera frame, with small three-float helpers serving the last two.
 * Element (row, column) sits at index 4*row+column; columns 0 to 2 hold the axes and column 3 the
 * translation.
 */
#include "Matrices.h"

#include <cmath>

#include "StatusError.h"
#include "vlrsdk/vlr.h"

namespace vlrsdk {

namespace {

using Vec3 = std::array<float, 3>;

Vec3 subtract(const Vec3& a, const Vec3& b)
{
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
Vec3 cross(const Vec3& a, const Vec3& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
float length(const Vec3& v)
{
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

// Unit vector along v, or `fallback` when v has no usable length.
Vec3 normalized(const Vec3& v, const Vec3& fallback)
{
    const float l = length(v);
    // The negated test catches both zero and NaN lengths; isfinite catches an infinite one.
    if (!(l > 1e-20f) || !std::isfinite(l)) return fallback;
    return {v[0] / l, v[1] / l, v[2] / l};
}

}  // namespace

trace::Matrix identityMatrix()
{
    return {1.f, 0.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 0.f, 1.f};
}

trace::Matrix rowsFromApi(const float* values, int transpose)
{
    require(values != nullptr, VLR_ERROR_NULLPTR, "null matrix");
    trace::Matrix m;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            // With transpose the input is read row by row; otherwise column by column, so
            // values[1] lands in row 1, column 0 (m[4]).
            const float value = transpose ? values[4 * row + column] : values[4 * column + row];
            // Each element is checked as it is read; a throw leaves no matrix returned.
            require(std::isfinite(value), VLR_ERROR_INVALID_PARAMETER, "non-finite matrix element");
            m[4 * row + column] = value;
        }
    }
    return m;
}

trace::Matrix withUnitAxes(const trace::Matrix& m)
{
    trace::Matrix result = m;
    for (int axis = 0; axis < 3; ++axis) {
        Vec3 unit{0.f, 0.f, 0.f};
        unit[axis] = 1.f;
        // Axis `axis` is column `axis` of the upper 3x3. A column (2,0,0) becomes (1,0,0). Row 3
        // and the translation column are left untouched.
        const Vec3 column = normalized({m[axis], m[4 + axis], m[8 + axis]}, unit);
        for (int row = 0; row < 3; ++row) result[4 * row + axis] = column[row];
    }
    return result;
}

trace::Matrix lookAtFrame(const Vec3& eye, const Vec3& at, const Vec3& up)
{
    // When eye equals at, the view falls back to -Z.
    const Vec3 forward = normalized(subtract(at, eye), {0.f, 0.f, -1.f});
    // The zero fallback marks an up vector that is zero or parallel to the view, which the check
    // below detects.
    Vec3 right = normalized(cross(forward, up), {0.f, 0.f, 0.f});
    if (length(right) == 0.f) {
        // Up missing or along the view: take any axis across the view.
        right = normalized(cross(forward, {0.f, 1.f, 0.f}), {0.f, 0.f, 0.f});
        if (length(right) == 0.f) right = normalized(cross(forward, {1.f, 0.f, 0.f}), {1.f, 0.f, 0.f});
    }
    // right is a unit vector perpendicular to forward, so this cross product is already unit
    // length. With eye (0,0,5), at the origin and up +Y: forward (0,0,-1), right (1,0,0), trueUp
    // (0,1,0).
    const Vec3 trueUp = cross(right, forward);
    // The camera looks down its -Z, so the third axis is the reverse of forward. The example above
    // then gives the identity rotation with translation (0,0,5).
    const Vec3 back{-forward[0], -forward[1], -forward[2]};
    trace::Matrix m = identityMatrix();
    for (int row = 0; row < 3; ++row) {
        m[4 * row + 0] = right[row];
        m[4 * row + 1] = trueUp[row];
        m[4 * row + 2] = back[row];
        m[4 * row + 3] = eye[row];
    }
    return m;
}

}  // namespace vlrsdk
