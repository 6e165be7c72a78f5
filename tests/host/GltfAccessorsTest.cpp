// Accessor reads against their buffer views and buffers: offsets, strides
// and counts at the ends and past them, sums that would wrap, sparse
// substitution and index types.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>

#include "GltfAccessors.h"
#include "HostError.h"
#include "HostLimits.h"

namespace host_test {
namespace {

// Tests the host's accessor readers directly on small in-memory models. Every float test uses one
// 64-byte buffer in which byte b starts the float b / 4, so an expected value follows from its
// byte offset alone. The view cases place an accessor at the edge of its view or buffer, one step
// past it, or at offsets and counts whose byte sums wrap size_t, and expect a HostError for each
// one that does not fit. Further tests cover accessors with no view, sparse substitution and index
// component types. kWrapsBy8 is the largest size_t minus 7, so adding 8 to it gives 0 and adding
// 16 gives 8.
constexpr std::size_t kWrapsBy8 = std::numeric_limits<std::size_t>::max() - 7;

// A 64-byte buffer holding the floats 0 to 15 and one view on it.
tinygltf::Model floatModel(std::size_t viewOffset, std::size_t viewLength, std::size_t stride)
{
    tinygltf::Model model;
    model.buffers.emplace_back();
    // Floats are appended as their native bytes, so the float i lies at byte 4i. A stride of 0
    // leaves the view packed.
    for (int i = 0; i < 16; ++i) {
        const float value = static_cast<float>(i);
        unsigned char bytes[4];
        std::memcpy(bytes, &value, 4);
        model.buffers[0].data.insert(model.buffers[0].data.end(), bytes, bytes + 4);
    }
    tinygltf::BufferView view;
    view.buffer = 0;
    view.byteOffset = viewOffset;
    view.byteLength = viewLength;
    view.byteStride = stride;
    model.bufferViews.push_back(view);
    return model;
}

// A view of -1 makes an accessor with no buffer view. Returns the new accessor's index.
int addAccessor(tinygltf::Model& model, int view, std::size_t offset, std::size_t count, int type,
                int componentType = TINYGLTF_COMPONENT_TYPE_FLOAT)
{
    tinygltf::Accessor accessor;
    accessor.bufferView = view;
    accessor.byteOffset = offset;
    accessor.count = count;
    accessor.type = type;
    accessor.componentType = componentType;
    model.accessors.push_back(accessor);
    return static_cast<int>(model.accessors.size()) - 1;
}

// One view and one VEC3 float accessor on floatModel's buffer. fits says whether readFloats must
// succeed or throw.
struct ViewCase {
    const char* name;
    std::size_t viewOffset;
    std::size_t viewLength;
    std::size_t stride;  // 0: packed
    std::size_t accessorOffset;
    std::size_t count;
    bool fits;
};

std::ostream& operator<<(std::ostream& out, const ViewCase& c)
{
    return out << c.name;
}

class AccessorViewTest : public ::testing::TestWithParam<ViewCase> {};

// VEC3 floats: 12 bytes an element.
TEST_P(AccessorViewTest, ReadsWhatFitsAndRefusesTheRest)
{
    const ViewCase& c = GetParam();
    tinygltf::Model model = floatModel(c.viewOffset, c.viewLength, c.stride);
    const int accessor = addAccessor(model, 0, c.accessorOffset, c.count, TINYGLTF_TYPE_VEC3);
    if (!c.fits) {
        EXPECT_THROW(vlr_host::readFloats(model, accessor, 3), vlr_host::HostError);
        return;
    }
    const std::vector<float> values = vlr_host::readFloats(model, accessor, 3);
    ASSERT_EQ(values.size(), 3 * c.count);
    // Packed VEC3 floats advance 12 bytes per element. Element e, component k starts at viewOffset
    // + accessorOffset + e·stride + 4k, and the value there is that offset over 4. For example,
    // EndsAtTheEndOfTheBuffer reads bytes 52 to 63, which are the floats 13, 14 and 15.
    const std::size_t stride = c.stride ? c.stride : 12;
    for (std::size_t e = 0; e < c.count; ++e)
        for (std::size_t k = 0; k < 3; ++k)
            EXPECT_EQ(values[3 * e + k], (c.viewOffset + c.accessorOffset + e * stride + 4 * k) / 4.0f)
                << "element " << e;
}

// With stride 20, the third element starts at 40 and ends at 52, exactly the view's length, while
// a fourth would end at 72. CountFarBeyondTheView asks for 2^62 elements, whose 12·2^62 bytes are
// 3·2^64, which is zero once wrapped. CountOneBeyondTheView asks for 6 elements, 72 bytes, from a
// 60-byte view that holds 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, AccessorViewTest,
    ::testing::Values(ViewCase{"EndsAtTheEndOfTheBuffer", 16, 48, 0, 36, 1, true},
                      ViewCase{"OneBytePastTheView", 16, 44, 0, 36, 1, false},
                      ViewCase{"OffsetPastTheView", 0, 64, 0, 68, 1, false},
                      ViewCase{"StridedLastElementEndsAtTheView", 0, 52, 20, 0, 3, true},
                      ViewCase{"StridedOneElementTooMany", 0, 64, 20, 0, 4, false},
                      ViewCase{"StrideShorterThanAnElement", 0, 64, 8, 0, 2, false},
                      ViewCase{"StrideBeyondTheLargestAllowed", 0, 64, 256, 0, 1, false},
                      ViewCase{"NoElements", 0, 64, 0, 0, 0, true},
                      ViewCase{"ViewPastTheBuffer", 32, 36, 0, 0, 1, false},
                      ViewCase{"ViewOffsetWrapsAround", kWrapsBy8, 16, 0, 0, 1, false},
                      ViewCase{"ViewLengthWrapsAround", 8, kWrapsBy8, 0, 0, 1, false},
                      ViewCase{"AccessorOffsetWrapsAround", 0, 64, 0, kWrapsBy8, 1, false},
                      ViewCase{"CountFarBeyondTheView", 0, 64, 0, 0, std::size_t(1) << 62, false},
                      ViewCase{"CountOneBeyondTheView", 0, 60, 0, 0, 6, false}),
    [](const ::testing::TestParamInfo<ViewCase>& info) { return info.param.name; });

TEST(GltfAccessorsTest, AccessorWithoutViewIsZerosUpToTheLimit)
{
    tinygltf::Model model = floatModel(0, 64, 0);
    const int some = addAccessor(model, -1, 0, 4, TINYGLTF_TYPE_VEC2);
    // Four VEC2 elements without a view read as eight zeros.
    EXPECT_EQ(vlr_host::readFloats(model, some, 2), std::vector<float>(8, 0.0f));
    // Refused before anything is allocated for it.
    const int tooMany = addAccessor(model, -1, 0, vlr_host::kMostAccessorElements + 1, TINYGLTF_TYPE_VEC3);
    EXPECT_THROW(vlr_host::readFloats(model, tooMany, 3), vlr_host::HostError);
}

TEST(GltfAccessorsTest, SparseSubstitutesAndChecksItsIndices)
{
    // The sparse values are the floats 0 and 1; the indices, unsigned bytes,
    // are the first two bytes of the float 15 (00 00 70 41): 0 and 0.
    tinygltf::Model model = floatModel(0, 64, 0);
    tinygltf::BufferView values;
    values.buffer = 0;
    values.byteOffset = 0;
    values.byteLength = 8;  // the floats 0 and 1
    model.bufferViews.push_back(values);
    tinygltf::BufferView indices;
    indices.buffer = 0;
    indices.byteOffset = 60;
    indices.byteLength = 2;  // bytes 0 and 0: element 0 twice
    model.bufferViews.push_back(indices);

    // Each call adds a new accessor of count scalars with no view, so the sparse values replace
    // zeros. The values come from view 1 and the indices from view 2.
    auto sparseAccessor = [&](int indexType, std::size_t count, int sparseCount) {
        const int index = addAccessor(model, -1, 0, count, TINYGLTF_TYPE_SCALAR);
        auto& sparse = model.accessors[index].sparse;
        sparse.isSparse = true;
        sparse.count = sparseCount;
        sparse.values.bufferView = 1;
        sparse.values.byteOffset = 0;
        sparse.indices.bufferView = 2;
        sparse.indices.byteOffset = 0;
        sparse.indices.componentType = indexType;
        return index;
    };
    // Both indices are 0. Element 0 gets 0, then 1, so the later entry wins, and elements 1 and 2
    // stay zero.
    EXPECT_EQ(vlr_host::readFloats(model, sparseAccessor(TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, 3, 2), 1),
              (std::vector<float>{1.0f, 0.0f, 0.0f}));
    // Three entries would need 3 index bytes and 12 value bytes, more than the 2 and 8 that the
    // views hold.
    EXPECT_THROW(vlr_host::readFloats(model, sparseAccessor(TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, 3, 3), 1),
                 vlr_host::HostError)
        << "a third index past the indices' view";
    EXPECT_THROW(vlr_host::readFloats(model, sparseAccessor(TINYGLTF_COMPONENT_TYPE_FLOAT, 3, 1), 1),
                 vlr_host::HostError)
        << "float indices";
    // With a count of 0, even index 0 is out of range.
    EXPECT_THROW(vlr_host::readFloats(model, sparseAccessor(TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, 0, 1), 1),
                 vlr_host::HostError)
        << "an index past the accessor's count";
}

TEST(GltfAccessorsTest, IndicesMustBeUnsignedIntegers)
{
    tinygltf::Model model = floatModel(0, 64, 0);
    const int bytes =
        addAccessor(model, 0, 0, 4, TINYGLTF_TYPE_SCALAR, TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE);
    // The first four bytes are the float 0.0, which is all zero bytes, hence four zero indices.
    EXPECT_EQ(vlr_host::readIndices(model, bytes), (std::vector<std::uint32_t>{0, 0, 0, 0}));
    // Signed types and float are refused even though their bytes lie within the view.
    for (int type :
         {TINYGLTF_COMPONENT_TYPE_BYTE, TINYGLTF_COMPONENT_TYPE_SHORT, TINYGLTF_COMPONENT_TYPE_FLOAT}) {
        const int index = addAccessor(model, 0, 0, 4, TINYGLTF_TYPE_SCALAR, type);
        EXPECT_THROW(vlr_host::readIndices(model, index), vlr_host::HostError) << "component type " << type;
    }
}

}  // namespace
}  // namespace host_test
