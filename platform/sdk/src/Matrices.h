// 4x4 matrices as the API receives them (16 floats plus a transpose flag)
// and as the renderer keeps them (rows, acting on column vectors).
#pragma once

#include <array>

#include "trace/TraceScene.h"

namespace vlrsdk {

trace::Matrix identityMatrix();

// The caller's 16 floats: rows when `transpose` is non-zero, columns
// otherwise. Null is VLR_ERROR_NULLPTR, a non-finite value
// VLR_ERROR_INVALID_PARAMETER.
trace::Matrix rowsFromApi(const float* values, int transpose);

// The same frame with unit axes: a uniform (or any) scale in the upper 3x3
// is removed; a degenerate axis becomes the unit axis.
trace::Matrix withUnitAxes(const trace::Matrix& m);

// Camera-to-world of a camera at `eye` looking at `at` (down its -Z) with
// +Y towards `up`. Degenerate input (eye at the target, up along the view)
// still gives an orthonormal frame.
trace::Matrix lookAtFrame(const std::array<float, 3>& eye, const std::array<float, 3>& at,
                          const std::array<float, 3>& up);

}  // namespace vlrsdk
