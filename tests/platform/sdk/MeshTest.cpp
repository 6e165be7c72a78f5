// Meshes: strides, separate index lists, quads and the checks on faces and
// indices. The renderer's view of a mesh is read from the scene snapshot.
#include "SdkFixture.h"
#include "platform/sdk/src/Registry.h"
#include "platform/sdk/src/Shape.h"

namespace {

// Adds one helper to the SDK fixture that reads past the C API into the registry, so the tests can
// check the arrays the renderer is actually given.
class Meshes : public SdkFixture {
protected:
    // Looks the handle up in the registry as a Shape, takes its instance() and returns that
    // instance's mesh; the handle must be a live shape of this registry.
    vlrsdk::trace::MeshPtr meshOf(vlr_shape shape)
    {
        return vlrsdk::Registry::instance()
            .get<vlrsdk::Shape>(shape, vlrsdk::ObjectKind::Shape)
            ->instance()
            .mesh;
    }
};

TEST_F(Meshes, StridedArraysAndSeparateIndexListsBecomeUnifiedVertices)
{
    // A quad with interleaved positions (stride 20: xyz plus two unused
    // floats), one normal for all corners, and uvs with their own indices.
    const float positions[] = {0, 0, 0, 9, 9, 1, 0, 0, 9, 9, 1, 1, 0, 9, 9, 0, 1, 0, 9, 9};
    // One normal, shared by every corner through normalIndices; its stride of 12 bytes holds
    // exactly xyz.
    const float normals[] = {0, 0, 1};
    const float uvs[] = {0, 0, 1, 1};
    const int positionIndices[] = {0, 1, 2, 3};
    const int normalIndices[] = {0, 0, 0, 0};
    // The corners take uv pairs 0, 1, 1, 0, which gives (0,0), (1,1), (1,1), (0,0), the flattened
    // uvs expected below.
    const int uvIndices[] = {0, 1, 1, 0};
    // A single face with four corners, so all four indices belong to one quad.
    const int faces[] = {4};
    vlr_shape shape = nullptr;
    // Strides are in bytes: 20 for positions (five floats per vertex), 12 for normals, 8 for uvs.
    ASSERT_EQ(VLR_SUCCESS,
              vlrContextCreateMesh(m_context, positions, 4, 20, normals, 1, 12, uvs, 2, 8, positionIndices, 4,
                                   normalIndices, 4, uvIndices, 4, faces, 1, &shape));
    auto mesh = meshOf(keep(shape));
    // The quad 0,1,2,3 is split as a fan from its first corner: (0,1,2) and (0,2,3).
    ASSERT_EQ((std::vector<uint32_t>{0, 1, 2, 0, 2, 3}), mesh->indices) << "the quad split in two";
    // The two unused floats of each strided vertex are dropped, leaving three floats per vertex.
    EXPECT_EQ((std::vector<float>{0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}), mesh->positions);
    EXPECT_EQ((std::vector<float>{0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1}), mesh->normals);
    EXPECT_EQ((std::vector<float>{0, 0, 1, 1, 1, 1, 0, 0}), mesh->uvs);
}

TEST_F(Meshes, SharedCornersKeepTheCallersVertices)
{
    // The fourth vertex (5,5,5) is never referenced by any index.
    vlr_shape shape = makeMesh({0, 0, 0, 1, 0, 0, 0, 1, 0, 5, 5, 5}, {0, 1, 2, 2, 1, 0});
    auto mesh = meshOf(shape);
    // 12 floats: four vertices of three floats each, the unreferenced one included.
    EXPECT_EQ(12u, mesh->positions.size()) << "unreferenced vertices are kept";
    EXPECT_TRUE(mesh->normals.empty());
    EXPECT_TRUE(mesh->uvs.empty());
    EXPECT_EQ((std::vector<uint32_t>{0, 1, 2, 2, 1, 0}), mesh->indices);
}

TEST_F(Meshes, BadFacesAndIndicesAreRefused)
{
    const float positions[] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0, 2, 2, 0};
    const int indices[] = {0, 1, 2, 3, 4};
    const int outOfRange[] = {0, 1, 5};
    const int negative[] = {0, -1, 2};
    const int triangle[] = {3};
    const int pentagon[] = {5};
    const int two[] = {2};
    const size_t before = vlrTestLiveObjectCount();
    vlr_shape shape = nullptr;
    // Every call passes four vertex indices and one face; only the index list, the face sizes and
    // the position stride change between calls.
    auto create = [&](const int* vertexIndices, const int* faces, int stride = 12) {
        return vlrContextCreateMesh(m_context, positions, 5, stride, nullptr, 0, 0, nullptr, 0, 0,
                                    vertexIndices, 4, nullptr, 0, nullptr, 0, faces, 1, &shape);
    };
    // A face claiming five corners, with only four indices given, is refused.
    EXPECT_EQ(VLR_ERROR_INVALID_PARAMETER, create(indices, pentagon));
    // A face of two corners is refused.
    EXPECT_EQ(VLR_ERROR_INVALID_PARAMETER, create(indices, two));
    // Index 5 reaches past the five vertices, whose indices run from 0 to 4.
    EXPECT_EQ(VLR_ERROR_INVALID_PARAMETER, create(outOfRange, triangle));
    EXPECT_EQ(VLR_ERROR_INVALID_PARAMETER, create(negative, triangle));
    EXPECT_EQ(VLR_ERROR_INVALID_PARAMETER, create(indices, triangle, 8)) << "stride shorter than a position";
    EXPECT_EQ(VLR_ERROR_NULLPTR, create(nullptr, triangle));
    EXPECT_EQ(VLR_ERROR_NULLPTR, create(indices, nullptr));
    // None of the refused calls left an object alive.
    EXPECT_EQ(before, vlrTestLiveObjectCount());
}

}  // namespace
