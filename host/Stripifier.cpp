/*
 * Reorders a triangle list for the vertex cache and turns it into one strip with restart indices
 * using meshoptimizer. It then cuts that strip at each restart into separate strips of at least
 * three indices.
 */
#include "Stripifier.h"

#include <meshoptimizer.h>

namespace vlr_host {

std::vector<IndexStrip> stripify(const std::vector<std::uint32_t>& indices, std::size_t vertexCount)
{
    std::vector<IndexStrip> strips;
    // With too few indices for a triangle, or no vertices to index, no strips come back and
    // meshoptimizer is not called.
    if (indices.size() < 3 || vertexCount == 0) return strips;

    // Strips come out longer from a list ordered for the vertex cache.
    std::vector<std::uint32_t> ordered(indices.size());
    meshopt_optimizeVertexCache(ordered.data(), indices.data(), indices.size(), vertexCount);

    constexpr std::uint32_t restart = ~0u;
    std::vector<std::uint32_t> stripped(meshopt_stripifyBound(ordered.size()));
    stripped.resize(meshopt_stripify(stripped.data(), ordered.data(), ordered.size(), vertexCount, restart));

    IndexStrip current;
    for (std::uint32_t index : stripped) {
        if (index == restart) {
            if (current.size() >= 3) strips.push_back(std::move(current));
            current.clear();
        } else {
            current.push_back(index);
        }
    }
    if (current.size() >= 3) strips.push_back(std::move(current));
    return strips;
}

}  // namespace vlr_host
