#include "MeshNumbers.h"

#include <algorithm>
#include <cmath>

#include "Transform.h"

namespace vlr_host {

namespace {

Vector3 corner(const std::vector<float>& positions, std::uint32_t vertex)
{
    return {positions[3 * vertex], positions[3 * vertex + 1], positions[3 * vertex + 2]};
}

bool finite(const float* values, int count)
{
    return std::all_of(values, values + count, [](float value) { return std::isfinite(value); });
}

// A single-precision number's step, relative to the number: rounding moves
// each coordinate of a corner by at most half a step.
constexpr double kFloatStep = 1.0 / (1 << 23);

}  // namespace

std::size_t replaceNonFiniteNormals(const std::vector<float>& positions,
                                    const std::vector<std::uint32_t>& triangles, std::vector<float>& normals)
{
    std::vector<std::uint32_t> bad;
    for (std::size_t v = 0; 3 * v + 2 < normals.size(); ++v)
        if (!finite(&normals[3 * v], 3)) bad.push_back(static_cast<std::uint32_t>(v));
    if (bad.empty()) return 0;
    // Only the vertices replaced gather their faces' normals.
    std::vector<Vector3> sums(normals.size() / 3);
    std::vector<bool> replaced(normals.size() / 3, false);
    for (std::uint32_t v : bad) replaced[v] = true;
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const std::uint32_t a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
        if (!replaced[a] && !replaced[b] && !replaced[c]) continue;
        const Vector3 pa = corner(positions, a);
        // Twice the area, along the face's normal.
        const Vector3 face = cross(corner(positions, b) - pa, corner(positions, c) - pa);
        for (std::uint32_t v : {a, b, c})
            if (replaced[v]) sums[v] = sums[v] + face;
    }
    for (std::uint32_t v : bad) {
        const Vector3 normal = normalized(sums[v]);
        for (int k = 0; k < 3; ++k) normals[3 * v + k] = static_cast<float>(normal[k]);
    }
    return bad.size();
}

std::size_t replaceNonFiniteUvs(std::vector<float>& uvs)
{
    std::size_t replaced = 0;
    for (std::size_t v = 0; 2 * v + 1 < uvs.size(); ++v) {
        if (finite(&uvs[2 * v], 2)) continue;
        uvs[2 * v] = uvs[2 * v + 1] = 0.0f;
        ++replaced;
    }
    return replaced;
}

bool anyTriangleWithArea(const std::vector<float>& positions, const std::vector<std::uint32_t>& triangles)
{
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const Vector3 a = corner(positions, triangles[t]);
        const Vector3 b = corner(positions, triangles[t + 1]);
        const Vector3 c = corner(positions, triangles[t + 2]);
        double largest = 0.0;
        for (const Vector3& p : {a, b, c})
            for (double coordinate : p) largest = std::max(largest, std::abs(coordinate));
        const double longest = std::max({length(b - a), length(c - b), length(a - c)});
        // The height over the longest edge is twice the area over it.
        // Rounding moves each corner by less than a step of the triangle's
        // largest coordinate, so a line's triangle rounds to a height of
        // less than two.
        const double twiceArea = length(cross(b - a, c - a));
        if (twiceArea > 2.0 * kFloatStep * largest * longest) return true;
    }
    return false;
}

}  // namespace vlr_host
