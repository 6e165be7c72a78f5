// A fingerprint of a mesh's arrays, kept beside each SDK mesh so that an
// update can tell whether the mesh must be made again.
#pragma once

#include <cstdint>

namespace vlr {

struct DataShape;

// Covers positions, normals, texture coordinates and indices, bit for bit.
std::uint64_t geometryFingerprint(const DataShape& shape);

}  // namespace vlr
