/*
 * Builds an SDK mesh from caller-owned arrays and forwards material, transform and visibility to
 * the SDK. Each call passes its status to checkStatus.
 */
#include "vlr/Shape.h"

#include "vlr/Context.h"
#include "vlr/MaterialNode.h"

namespace vlr {

Shape::Shape(Context& context, const float* positions, std::size_t positionCount, int positionStride,
             const float* normals, std::size_t normalCount, int normalStride, const float* uvs,
             std::size_t uvCount, int uvStride, const int* positionIndices, int positionIndexStride,
             const int* normalIndices, int normalIndexStride, const int* uvIndices, int uvIndexStride,
             const int* faceVertexCounts, std::size_t faceCount, bool visible)
    : m_context(&context)
{
    void* handle = nullptr;
    checkStatus(vlrContextCreateMesh(m_context->handle(), positions, positionCount, positionStride, normals,
                                     normalCount, normalStride, uvs, uvCount, uvStride, positionIndices,
                                     positionIndexStride, normalIndices, normalIndexStride, uvIndices,
                                     uvIndexStride, faceVertexCounts, faceCount, &handle));
    // reset must come before setVisibility, which acts on m_handle.
    reset(handle);
    setVisibility(visible);
}

void Shape::setMaterial(MaterialNode& node)
{
    checkStatus(vlrShapeSetMaterial(m_handle, node.handle()));
}

void Shape::setTransform(const Matrix4x4& transform, bool transpose)
{
    // The SDK takes the flag as 1 or 0 and is told whether to read the sixteen values of
    // transform.data() transposed.
    checkStatus(vlrShapeSetTransform(m_handle, transpose ? 1 : 0, transform.data()));
}

void Shape::setVisibility(bool visible)
{
    // Visibility is passed as an integer 1 or 0, not as a bool.
    checkStatus(vlrShapeSetVisibility(m_handle, visible ? 1 : 0));
}

}  // namespace vlr
