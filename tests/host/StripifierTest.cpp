// Triangle lists to host strips: every triangle arrives once, wound as it
// was, however meshoptimizer orders and restarts the strips.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>

#include "Stripifier.h"

namespace vlr_host {
namespace {

using Triangle = std::array<std::uint32_t, 3>;

// The same triangle, whichever corner it starts at.
Triangle canonical(Triangle t)
{
    while (t[0] != std::min({t[0], t[1], t[2]})) std::rotate(t.begin(), t.begin() + 1, t.end());
    return t;
}

std::map<Triangle, int> fromList(const std::vector<std::uint32_t>& indices)
{
    std::map<Triangle, int> triangles;
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3)
        ++triangles[canonical({indices[i], indices[i + 1], indices[i + 2]})];
    return triangles;
}

// Read back the way the add-in reads host strips.
std::map<Triangle, int> fromStrips(const std::vector<IndexStrip>& strips)
{
    std::map<Triangle, int> triangles;
    for (const IndexStrip& s : strips)
        for (std::size_t t = 0; t + 2 < s.size(); ++t) {
            const Triangle triangle =
                t % 2 == 0 ? Triangle{s[t], s[t + 1], s[t + 2]} : Triangle{s[t + 1], s[t], s[t + 2]};
            if (triangle[0] == triangle[1] || triangle[1] == triangle[2] || triangle[0] == triangle[2])
                continue;  // a degenerate joint adds no surface
            ++triangles[canonical(triangle)];
        }
    return triangles;
}

std::vector<std::uint32_t> grid(std::uint32_t columns, std::uint32_t rows)
{
    std::vector<std::uint32_t> indices;
    for (std::uint32_t r = 0; r < rows; ++r)
        for (std::uint32_t c = 0; c < columns; ++c) {
            const std::uint32_t a = r * (columns + 1) + c, b = a + 1, d = a + columns + 1, e = d + 1;
            indices.insert(indices.end(), {a, d, b, b, d, e});
        }
    return indices;
}

TEST(StripifierTest, KeepsEveryTriangleAndItsWinding)
{
    const struct {
        const char* name;
        std::vector<std::uint32_t> indices;
        std::size_t vertices;
    } cases[] = {
        {"one triangle", {0, 1, 2}, 3},
        {"grid", grid(7, 5), 8 * 6},
        // Triangles sharing no edges come out as separate strips.
        {"scattered", {0, 1, 2, 3, 4, 5, 6, 7, 8, 2, 1, 9}, 10},
        // A fan around vertex 0 with alternating windings on its sides.
        {"fan", {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 5, 0, 5, 6}, 7},
    };
    for (const auto& c : cases) {
        const std::vector<IndexStrip> strips = stripify(c.indices, c.vertices);
        EXPECT_EQ(fromStrips(strips), fromList(c.indices)) << c.name;
        for (const IndexStrip& strip : strips) EXPECT_GE(strip.size(), 3u) << c.name;
    }
}

TEST(StripifierTest, NothingToStripGivesNoStrips)
{
    EXPECT_TRUE(stripify({}, 0).empty());
    EXPECT_TRUE(stripify({0, 1}, 2).empty());
}

}  // namespace
}  // namespace vlr_host
