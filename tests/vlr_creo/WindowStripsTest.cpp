/*
 * Unit tests of appendTriangleStrips, which turns host triangle strips into indexed triangles
 * appended to a DataShape, with no host involved. HostStrips builds per-strip vertex and uv
 * records whose values encode the strip and vertex numbers, so every copied value can be checked
 * by position. meshWithVertices fills a mesh with earlier vertices so that appended indices must
 * be offset.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "protk/ProAdvancedRenderer.h"
#include "vlr/DataShape.h"
#include "vlr_creo/HostGeometry.h"

namespace {

using Indices = std::vector<std::int32_t>;

// Vertex k of strip j lies at (j, k, 0) with normal (0, 0, j) and uv (k, j).
struct HostStrips {
    // Fills every strip's records first and takes the data pointers only afterwards, so no later
    // push_back moves a buffer that a pointer refers to.
    explicit HostStrips(const std::vector<int>& lengths) : lengths(lengths)
    {
        for (std::size_t j = 0; j < lengths.size(); ++j) {
            vertexRecords.emplace_back();
            uvRecords.emplace_back();
            for (int k = 0; k < lengths[j]; ++k) {
                vertexRecords.back().push_back(
                    ProARStripVertex{{0.0, 0.0, double(j)}, {double(j), double(k), 0.0}});
                uvRecords.back().push_back(ProARStripUv{double(k), double(j)});
            }
        }
        for (std::size_t j = 0; j < lengths.size(); ++j) {
            vertices.push_back(vertexRecords[j].data());
            uvs.push_back(uvRecords[j].data());
        }
    }

    std::vector<int> lengths;
    std::vector<std::vector<ProARStripVertex>> vertexRecords;
    std::vector<std::vector<ProARStripUv>> uvRecords;
    std::vector<const ProARStripVertex*> vertices;
    std::vector<const ProARStripUv*> uvs;
};

// Gives the mesh count vertices already in place, so new indices must start at count.
vlr::DataShape meshWithVertices(int count)
{
    vlr::DataShape mesh;
    for (int i = 0; i < count; ++i) {
        mesh.vertecies.push_back({-1.0f, -1.0f, -1.0f});
        mesh.normals.push_back({0.0f, 0.0f, 0.0f});
        mesh.uvs.push_back({0.0f, 0.0f});
    }
    return mesh;
}

}  // namespace

// Triangle i of a strip uses its vertices i, i+1 and i+2, and odd i swap the first two. For
// example, strip {5} after 4 vertices gives 4 5 6, then 6 5 7, then 6 7 8.
TEST(WindowStrips, StripsBecomeIndexedTrianglesWithAlternatingWinding)
{
    const struct {
        std::vector<int> lengths;
        int prior;
        Indices indices;  // only the indices appended
    } cases[] = {
        {{5}, 4, {4, 5, 6, 6, 5, 7, 6, 7, 8}},
        {{3}, 0, {0, 1, 2}},
        {{4}, 0, {0, 1, 2, 2, 1, 3}},
        // Each strip winds from its own first triangle; no vertex is shared.
        {{4, 3}, 0, {0, 1, 2, 2, 1, 3, 4, 5, 6}},
        {{3, 4}, 2, {2, 3, 4, 5, 6, 7, 7, 6, 8}},
        // Degenerate and empty strips add their vertices but no triangle.
        {{1}, 0, {}},
        {{2}, 3, {}},
        {{0}, 0, {}},
        {{2, 0, 3}, 0, {2, 3, 4}},
        {{}, 7, {}},
    };
    for (const auto& c : cases) {
        for (const bool withUvs : {true, false}) {
            SCOPED_TRACE(::testing::PrintToString(c.lengths) + " after " + std::to_string(c.prior) +
                         (withUvs ? " with uvs" : " without uvs"));
            HostStrips strips(c.lengths);
            vlr::DataShape mesh = meshWithVertices(c.prior);
            // Null uvs are accepted and leave the appended uvs at zero; both branches run every
            // case.
            vlr_creo::appendTriangleStrips(mesh, static_cast<int>(c.lengths.size()), c.lengths.data(),
                                           strips.vertices.data(), withUvs ? strips.uvs.data() : nullptr);

            EXPECT_EQ(Indices(mesh.indices.begin(), mesh.indices.end()), c.indices);
            std::size_t added = 0;
            for (int n : c.lengths) added += static_cast<std::size_t>(n);
            // Vertices of strips too short for a triangle are still appended.
            ASSERT_EQ(mesh.vertecies.size(), c.prior + added);
            ASSERT_EQ(mesh.normals.size(), mesh.vertecies.size());
            ASSERT_EQ(mesh.uvs.size(), mesh.vertecies.size());
            // Walks the appended vertices in order, checking each copied position, normal and uv
            // against its strip and vertex numbers.
            std::size_t at = static_cast<std::size_t>(c.prior);
            for (std::size_t j = 0; j < c.lengths.size(); ++j) {
                for (int k = 0; k < c.lengths[j]; ++k, ++at) {
                    EXPECT_EQ(mesh.vertecies[at], (vlr::Float3{float(j), float(k), 0.0f}));
                    EXPECT_EQ(mesh.normals[at], (vlr::Float3{0.0f, 0.0f, float(j)}));
                    const vlr::Float2 uv =
                        withUvs ? vlr::Float2{float(k), float(j)} : vlr::Float2{0.0f, 0.0f};
                    EXPECT_EQ(mesh.uvs[at], uv);
                }
            }
        }
    }
}

TEST(WindowStrips, BrokenStripsAreRefusedWithoutTouchingTheMesh)
{
    HostStrips strips({3, 3});
    std::vector<int> negative{3, -1};
    vlr::DataShape mesh = meshWithVertices(2);
    // Each call has one fault: a negative length, no vertex array, or a null strip pointer.
    EXPECT_THROW(
        vlr_creo::appendTriangleStrips(mesh, 2, negative.data(), strips.vertices.data(), strips.uvs.data()),
        std::invalid_argument);
    EXPECT_THROW(vlr_creo::appendTriangleStrips(mesh, 2, strips.lengths.data(), nullptr, nullptr),
                 std::invalid_argument);
    strips.vertices[1] = nullptr;
    EXPECT_THROW(
        vlr_creo::appendTriangleStrips(mesh, 2, strips.lengths.data(), strips.vertices.data(), nullptr),
        std::invalid_argument);
    // The negative length is in the second strip, yet the first strip's vertices were not
    // appended, so all checks come before any write.
    EXPECT_EQ(mesh.vertecies.size(), 2u);
    EXPECT_TRUE(mesh.indices.empty());
    // No strips at all: nothing to read, nothing refused.
    EXPECT_NO_THROW(vlr_creo::appendTriangleStrips(mesh, 0, nullptr, nullptr, nullptr));
}
