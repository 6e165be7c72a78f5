// Sending a mesh description to the SDK.
#include <vector>

#include "vlr/Context.h"
#include "vlr/DataShape.h"
#include "vlr/Shape.h"

namespace vlr {

Shape createShape(Context& context, const DataShape& shape)
{
    // Whole triangles only: one or two trailing indices are left out.
    const std::size_t faceCount = shape.indices.size() / 3;
    const std::vector<int> faceVertexCounts(faceCount, 3);
    const int* indices = shape.indices.data();
    return Shape(context, reinterpret_cast<const float*>(shape.vertecies.data()), shape.vertecies.size(),
                 sizeof(Float3), reinterpret_cast<const float*>(shape.normals.data()), shape.normals.size(),
                 sizeof(Float3), reinterpret_cast<const float*>(shape.uvs.data()), shape.uvs.size(),
                 sizeof(Float2), indices, sizeof(int), indices, sizeof(int), indices, sizeof(int),
                 faceVertexCounts.data(), faceCount, true);
}

void DataShape::apply(Shape& target) const
{
    target.setTransform(transform, transpose);
    target.setVisibility(visible);
}

}  // namespace vlr
