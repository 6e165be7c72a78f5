// Small fixed-size vectors of the scene description. Plain arrays keep the
// element layout tight, so vertex arrays can be handed on with a byte stride.
#pragma once

#include <array>

namespace vlr {

using Float2 = std::array<float, 2>;
using Float3 = std::array<float, 3>;
using Double3 = std::array<double, 3>;
using Double4 = std::array<double, 4>;

static_assert(sizeof(Float2) == 8 && sizeof(Float3) == 12, "vertex arrays are read with strides 8 and 12");

}  // namespace vlr
