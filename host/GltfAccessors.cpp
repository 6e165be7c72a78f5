#include "GltfAccessors.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "HostError.h"

namespace vlr_host {

namespace {

HostError malformed(int accessor, const std::string& what)
{
    return HostError(ExitStatus::BadInput,
                     "malformed model: accessor " + std::to_string(accessor) + " " + what);
}

int componentSize(int componentType)
{
    switch (componentType) {
    case TINYGLTF_COMPONENT_TYPE_BYTE:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return 1;
    case TINYGLTF_COMPONENT_TYPE_SHORT:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: return 2;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
    case TINYGLTF_COMPONENT_TYPE_FLOAT: return 4;
    default: return 0;
    }
}

double readComponent(const unsigned char* at, int componentType, bool normalized)
{
    switch (componentType) {
    case TINYGLTF_COMPONENT_TYPE_FLOAT: {
        float value;
        std::memcpy(&value, at, sizeof value);
        return value;
    }
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
        std::uint32_t value;
        std::memcpy(&value, at, sizeof value);
        return value;
    }
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
        std::uint16_t value;
        std::memcpy(&value, at, sizeof value);
        return normalized ? value / 65535.0 : value;
    }
    case TINYGLTF_COMPONENT_TYPE_SHORT: {
        std::int16_t value;
        std::memcpy(&value, at, sizeof value);
        return normalized ? std::max(value / 32767.0, -1.0) : value;
    }
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return normalized ? *at / 255.0 : *at;
    case TINYGLTF_COMPONENT_TYPE_BYTE: {
        const auto value = static_cast<std::int8_t>(*at);
        return normalized ? std::max(value / 127.0, -1.0) : value;
    }
    default: return 0.0;
    }
}

// Where `count` elements of `elementSize` bytes, `stride` apart, start in
// a buffer view; checked against the view and its buffer.
const unsigned char* viewData(const tinygltf::Model& model, int accessor, int viewIndex, std::size_t offset,
                              std::size_t count, std::size_t elementSize, std::size_t stride)
{
    if (viewIndex < 0 || viewIndex >= static_cast<int>(model.bufferViews.size()))
        throw malformed(accessor, "names a missing buffer view");
    const tinygltf::BufferView& view = model.bufferViews[viewIndex];
    if (view.buffer < 0 || view.buffer >= static_cast<int>(model.buffers.size()))
        throw malformed(accessor, "names a missing buffer");
    const tinygltf::Buffer& buffer = model.buffers[view.buffer];
    // Every element takes at least one byte: larger counts cannot fit (and
    // would overflow the size computed below).
    if (count > view.byteLength || offset > view.byteLength)
        throw malformed(accessor, "reaches past the end of its buffer");
    const std::size_t needed = count == 0 ? 0 : offset + (count - 1) * stride + elementSize;
    if (view.byteOffset + view.byteLength > buffer.data.size() || needed > view.byteLength)
        throw malformed(accessor, "reaches past the end of its buffer");
    return buffer.data.data() + view.byteOffset + offset;
}

struct Layout {
    int components;
    int componentType;
    bool normalized;
};

// Reads `count` elements of the layout into out (components floats each).
void readElements(const tinygltf::Model& model, int accessor, int viewIndex, std::size_t offset,
                  std::size_t count, const Layout& layout, std::size_t stride, std::vector<double>& out)
{
    const std::size_t size = componentSize(layout.componentType);
    const std::size_t elementSize = size * layout.components;
    if (stride == 0) stride = elementSize;
    if (stride < elementSize || stride > 252) throw malformed(accessor, "has a bad byte stride");
    const unsigned char* data = viewData(model, accessor, viewIndex, offset, count, elementSize, stride);
    out.resize(count * layout.components);
    for (std::size_t i = 0; i < count; ++i)
        for (int c = 0; c < layout.components; ++c)
            out[i * layout.components + c] =
                readComponent(data + i * stride + c * size, layout.componentType, layout.normalized);
}

std::vector<double> readAccessor(const tinygltf::Model& model, int index, int components)
{
    if (index < 0 || index >= static_cast<int>(model.accessors.size()))
        throw malformed(index, "does not exist");
    const tinygltf::Accessor& accessor = model.accessors[index];
    if (tinygltf::GetNumComponentsInType(accessor.type) != components)
        throw malformed(index, "has the wrong type");
    if (componentSize(accessor.componentType) == 0) throw malformed(index, "has an unknown component type");
    const Layout layout{components, accessor.componentType, accessor.normalized};

    std::vector<double> values;
    const std::size_t count = accessor.count;
    if (accessor.bufferView >= 0) {
        if (accessor.bufferView >= static_cast<int>(model.bufferViews.size()))
            throw malformed(index, "names a missing buffer view");
        readElements(model, index, accessor.bufferView, accessor.byteOffset, count, layout,
                     model.bufferViews[accessor.bufferView].byteStride, values);
    } else {
        values.assign(count * components, 0.0);
    }

    if (accessor.sparse.isSparse) {
        const auto& sparse = accessor.sparse;
        const std::size_t sparseCount = sparse.count;
        std::vector<double> where;
        readElements(model, index, sparse.indices.bufferView, sparse.indices.byteOffset, sparseCount,
                     Layout{1, sparse.indices.componentType, false}, 0, where);
        std::vector<double> substitutes;
        readElements(model, index, sparse.values.bufferView, sparse.values.byteOffset, sparseCount, layout, 0,
                     substitutes);
        for (std::size_t i = 0; i < sparseCount; ++i) {
            const auto target = static_cast<std::size_t>(where[i]);
            if (target >= count) throw malformed(index, "has a sparse index out of range");
            for (int c = 0; c < components; ++c)
                values[target * components + c] = substitutes[i * components + c];
        }
    }
    return values;
}

}  // namespace

std::vector<float> readFloats(const tinygltf::Model& model, int accessor, int components)
{
    const std::vector<double> values = readAccessor(model, accessor, components);
    return std::vector<float>(values.begin(), values.end());
}

std::vector<std::uint32_t> readIndices(const tinygltf::Model& model, int accessor)
{
    if (accessor >= 0 && accessor < static_cast<int>(model.accessors.size()) &&
        model.accessors[accessor].componentType == TINYGLTF_COMPONENT_TYPE_FLOAT)
        throw malformed(accessor, "holds floats where indices belong");
    const std::vector<double> values = readAccessor(model, accessor, 1);
    return std::vector<std::uint32_t>(values.begin(), values.end());
}

}  // namespace vlr_host
