// Typed reads of glTF accessors: strides, normalised integers and sparse
// substitution resolved, every offset checked against its buffer view and
// buffer without overflow, and at most kMostAccessorElements elements.
#pragma once

#include <cstdint>
#include <vector>

#include <tiny_gltf.h>

namespace vlr_host {

// The accessor's elements as floats, `components` per element (the
// accessor's type must have exactly that many). Normalised integer
// components are mapped to [0, 1] or [-1, 1]. Throws HostError (BadInput)
// for an accessor that does not fit its buffer, has another shape or has
// too many elements.
std::vector<float> readFloats(const tinygltf::Model& model, int accessor, int components);

// An index accessor (unsigned byte, short or int scalars, not normalised).
std::vector<std::uint32_t> readIndices(const tinygltf::Model& model, int accessor);

}  // namespace vlr_host
