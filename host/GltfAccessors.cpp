/*
 * Decodes glTF accessors into doubles after checking every index, offset, stride and count against
 * the model's views and buffers. readAccessor reads dense elements through readElements and
 * viewData, then overwrites them with any sparse substitutions. readFloats and readIndices narrow
 * the result. Every refusal is a BadInput HostError that names the accessor.
 */
#include "GltfAccessors.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "HostError.h"
#include "HostLimits.h"

namespace vlr_host {

namespace {

HostError malformed(int accessor, const std::string& what)
{
    return HostError(ExitStatus::BadInput,
                     "malformed model: accessor " + std::to_string(accessor) + " " + what);
}

bool isUnsignedInteger(int componentType)
{
    return componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE ||
           componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT ||
           componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT;
}

// A size of 0 marks an unknown component type; readAccessor refuses it before any read.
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

// memcpy lets components sit at any alignment in the buffer. Normalized flags are ignored for
// FLOAT and UNSIGNED_INT.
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
        // Signed normalized values are clamped: -32768 / 32767 is about -1.00003, which becomes
        // -1.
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
// a buffer view; checked against the view and its buffer. Every sum is
// checked as a difference, so that no offset from the file can wrap.
const unsigned char* viewData(const tinygltf::Model& model, int accessor, int viewIndex, std::size_t offset,
                              std::size_t count, std::size_t elementSize, std::size_t stride)
{
    if (viewIndex < 0 || viewIndex >= static_cast<int>(model.bufferViews.size()))
        throw malformed(accessor, "names a missing buffer view");
    const tinygltf::BufferView& view = model.bufferViews[viewIndex];
    if (view.buffer < 0 || view.buffer >= static_cast<int>(model.buffers.size()))
        throw malformed(accessor, "names a missing buffer");
    const std::size_t bufferSize = model.buffers[view.buffer].data.size();
    // The view itself must lie inside its buffer before any element is placed in it.
    if (view.byteOffset > bufferSize || view.byteLength > bufferSize - view.byteOffset)
        throw malformed(accessor, "has a buffer view that reaches past the end of its buffer");
    // An empty read returns the view's start without checking the offset; no byte is read through
    // it.
    if (count == 0) return model.buffers[view.buffer].data.data() + view.byteOffset;
    // The first element must fit, and the other count - 1 each add a stride:
    // count - 1 <= (room after the first) / stride, without a product.
    if (offset > view.byteLength || elementSize > view.byteLength - offset ||
        (count - 1) > (view.byteLength - offset - elementSize) / stride)
        throw malformed(accessor, "reaches past the end of its buffer view");
    return model.buffers[view.buffer].data.data() + view.byteOffset + offset;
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
    // A stride of 0 means tightly packed elements. A stride below one element, or above 252, is
    // refused.
    if (stride == 0) stride = elementSize;
    if (stride < elementSize || stride > 252) throw malformed(accessor, "has a bad byte stride");
    const unsigned char* data = viewData(model, accessor, viewIndex, offset, count, elementSize, stride);
    // The caller bounds count by kMostAccessorElements, which keeps this allocation bounded.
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
    // The element's component count must match what the caller asks for: 3 for positions, 1 for
    // indices.
    if (tinygltf::GetNumComponentsInType(accessor.type) != components)
        throw malformed(index, "has the wrong type");
    if (componentSize(accessor.componentType) == 0) throw malformed(index, "has an unknown component type");
    const Layout layout{components, accessor.componentType, accessor.normalized};

    std::vector<double> values;
    const std::size_t count = accessor.count;
    // Elements are held as doubles: the count bounds the memory. (The
    // reader leaves the sparse count unset for other accessors.)
    const bool sparse = accessor.sparse.isSparse;
    if (sparse && accessor.sparse.count < 0) throw malformed(index, "has a negative sparse count");
    if (count > kMostAccessorElements ||
        (sparse && static_cast<std::size_t>(accessor.sparse.count) > kMostAccessorElements))
        throw malformed(index, "has more than " + std::to_string(kMostAccessorElements) + " elements");
    // Without a buffer view, the elements start as zeros, and only sparse substitutions can change
    // them.
    if (accessor.bufferView >= 0) {
        if (accessor.bufferView >= static_cast<int>(model.bufferViews.size()))
            throw malformed(index, "names a missing buffer view");
        readElements(model, index, accessor.bufferView, accessor.byteOffset, count, layout,
                     model.bufferViews[accessor.bufferView].byteStride, values);
    } else {
        values.assign(count * components, 0.0);
    }

    if (sparse) {
        const auto& substitution = accessor.sparse;
        if (!isUnsignedInteger(substitution.indices.componentType))
            throw malformed(index, "has sparse indices that are not unsigned integers");
        const std::size_t sparseCount = substitution.count;
        std::vector<double> where;
        // Sparse indices and values are read tightly packed (stride 0) from their own views.
        readElements(model, index, substitution.indices.bufferView, substitution.indices.byteOffset,
                     sparseCount, Layout{1, substitution.indices.componentType, false}, 0, where);
        std::vector<double> substitutes;
        readElements(model, index, substitution.values.bufferView, substitution.values.byteOffset,
                     sparseCount, layout, 0, substitutes);
        for (std::size_t i = 0; i < sparseCount; ++i) {
            // Indices are unsigned integers up to 32 bits, which a double holds exactly. Repeated
            // indices leave the later value in place.
            const auto target = static_cast<std::size_t>(where[i]);
            if (target >= count) throw malformed(index, "has a sparse index out of range");
            for (int c = 0; c < components; ++c)
                values[target * components + c] = substitutes[i * components + c];
        }
    }
    return values;
}

}  // namespace

// Values are narrowed to float after the sparse substitutions are applied.
std::vector<float> readFloats(const tinygltf::Model& model, int accessor, int components)
{
    const std::vector<double> values = readAccessor(model, accessor, components);
    return std::vector<float>(values.begin(), values.end());
}

std::vector<std::uint32_t> readIndices(const tinygltf::Model& model, int accessor)
{
    // Only an existing accessor is checked here; a missing one falls through to readAccessor,
    // which refuses it. Normalized integers would become fractions, so they are refused as
    // indices.
    if (accessor >= 0 && accessor < static_cast<int>(model.accessors.size()) &&
        (!isUnsignedInteger(model.accessors[accessor].componentType) || model.accessors[accessor].normalized))
        throw malformed(accessor, "holds other than unsigned integers where indices belong");
    const std::vector<double> values = readAccessor(model, accessor, 1);
    return std::vector<std::uint32_t>(values.begin(), values.end());
}

}  // namespace vlr_host
