// An SDK mesh with its transform, visibility and material.
#pragma once

#include <cstddef>

#include "vlr/ContextObject.h"
#include "vlr/Matrix4x4.h"

namespace vlr {

class Context;
class MaterialNode;

class Shape : public ContextObject<void*> {
public:
    // Copies the arrays into a new SDK mesh (strides in bytes), then sets
    // its visibility.
    Shape(Context& context, const float* positions, std::size_t positionCount, int positionStride,
          const float* normals, std::size_t normalCount, int normalStride, const float* uvs,
          std::size_t uvCount, int uvStride, const int* positionIndices, int positionIndexStride,
          const int* normalIndices, int normalIndexStride, const int* uvIndices, int uvIndexStride,
          const int* faceVertexCounts, std::size_t faceCount, bool visible);
    Shape(Shape&&) noexcept = default;

    void setMaterial(MaterialNode& node);
    void setTransform(const Matrix4x4& transform, bool transpose);
    void setVisibility(bool visible);

private:
    Context* m_context;
};

}  // namespace vlr
