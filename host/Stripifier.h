// Triangle lists to the host's triangle strips. The host's strips have no
// restart index, so each run of the strip becomes a strip of its own; the
// winding of every triangle is kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vlr_host {

using IndexStrip = std::vector<std::uint32_t>;

// indices: a triangle list over vertexCount vertices (every index below it,
// size a multiple of 3). Triangle t of a strip is (s[t], s[t+1], s[t+2])
// for even t and (s[t+1], s[t], s[t+2]) for odd t.
std::vector<IndexStrip> stripify(const std::vector<std::uint32_t>& indices, std::size_t vertexCount);

}  // namespace vlr_host
