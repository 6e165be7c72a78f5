// Helpers for the snapshot's row-major object-to-world matrices.
#pragma once

#include "TraceScene.h"
#include "Vec3.h"

namespace vlrsdk::trace {

inline Vec3 transformPoint(const Matrix& m, const Vec3& p)
{
    return {m[0] * p.x + m[1] * p.y + m[2] * p.z + m[3], m[4] * p.x + m[5] * p.y + m[6] * p.z + m[7],
            m[8] * p.x + m[9] * p.y + m[10] * p.z + m[11]};
}

inline Vec3 transformVector(const Matrix& m, const Vec3& v)
{
    return {m[0] * v.x + m[1] * v.y + m[2] * v.z, m[4] * v.x + m[5] * v.y + m[6] * v.z,
            m[8] * v.x + m[9] * v.y + m[10] * v.z};
}

// The columns of the upper 3x3: where the local axes go.
inline Vec3 matrixAxis(const Matrix& m, int axis)
{
    return {m[size_t(axis)], m[size_t(4 + axis)], m[size_t(8 + axis)]};
}
inline Vec3 matrixTranslation(const Matrix& m)
{
    return {m[3], m[7], m[11]};
}

// Inverse transpose of the upper 3x3 as rows (for normals); false when the
// matrix is singular or not finite.
bool normalMatrix(const Matrix& m, float out[9]);

// The rotation of `m` with its axes normalised (a uniform or non-uniform
// scale dropped), as a frame; degenerate axes fall back to the identity's.
Frame rotationFrame(const Matrix& m);

}  // namespace vlrsdk::trace
