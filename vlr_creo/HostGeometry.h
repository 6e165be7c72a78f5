// The host's geometry records and matrices turned into the scene
// description's: model matrices, triangle strips and light frames.
#pragma once

#include <cstddef>

#include "protk/ProAdvancedRenderer.h"
#include "vlr/DataShape.h"
#include "vlr/Matrix4x4.h"
#include "vlr/VectorTypes.h"

namespace vlr_creo {

// 16 doubles to floats, element order kept (the host's view and projection).
vlr::Matrix4x4 toFloat4x4(const double* m);
// The host's row-vector model matrix as the renderer's column-vector one.
vlr::Matrix4x4 toFloat4x4Transposed(const double (*m)[4]);

// Uniform scale on the diagonal, 1 in the last element.
vlr::Matrix4x4 scaleMatrix(float scale);

// Rows (1, 0, 0, x), (0, 1, 0, y), (0, 0, 1, z), (0, 0, 0, 1).
vlr::Matrix4x4 translationMatrix(const vlr::Float3& position);

// The rotation by 2^-23 radians about each axis, (Rx x Ry) x Rz, that every
// child model's transform ends with.
vlr::Matrix4x4 childEpsilonRotation();

// Rotation by angle radians about the y axis (rows as for column vectors).
vlr::Matrix4x4 rotationYMatrix(float angle);

// The frame of a light at position that shines towards target: rows of a
// light-to-world matrix whose local -Z axis points from position to target.
// When the two points coincide the light keeps the world's axes.
vlr::Matrix4x4 lightToWorldMatrix(const vlr::Float3& position, const vlr::Float3& target);

vlr::Float3 stripVertexPosition(const ProARStripVertex* const* vertices, int vertex, int strip);
vlr::Float3 stripVertexNormal(const ProARStripVertex* const* vertices, int vertex, int strip);
// (0, 0) when the host passes no texture coordinates.
vlr::Float2 stripVertexUv(const ProARStripUv* const* uvs, int vertex, int strip);

// Appends the strips' vertices to the mesh and one triangle per vertex after
// the second, the winding alternating from each strip's first triangle.
// Vertices are not shared between strips. Throws std::invalid_argument (and
// appends nothing) for a negative length or missing arrays.
void appendTriangleStrips(vlr::DataShape& mesh, int stripCount, const int* stripLengths,
                          const ProARStripVertex* const* vertices, const ProARStripUv* const* uvs);

}  // namespace vlr_creo
