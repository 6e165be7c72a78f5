// Checks and repairs of a primitive's vertex data before the host hands it
// on: numbers the renderer could not use, and triangles it cannot show.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vlr_host {

// Replaces each normal (3 floats a vertex) that is not finite by the
// normal of the faces of the triangle list around its vertex, weighted by
// their areas (zero where they have none); returns how many were replaced.
std::size_t replaceNonFiniteNormals(const std::vector<float>& positions,
                                    const std::vector<std::uint32_t>& triangles, std::vector<float>& normals);

// Replaces each texture coordinate pair (2 floats a vertex) with a number
// that is not finite by (0, 0); returns how many were replaced.
std::size_t replaceNonFiniteUvs(std::vector<float>& uvs);

// Whether any triangle of the list (over finite positions, 3 floats a
// vertex) has an area. A triangle whose corners lie on one line, or at one
// point, has none; so has one whose height is within the rounding of its
// corners to single precision, which a line's corners get and which the
// renderer cannot tell from a line either.
bool anyTriangleWithArea(const std::vector<float>& positions, const std::vector<std::uint32_t>& triangles);

}  // namespace vlr_host
