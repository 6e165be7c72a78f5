// The caller's mesh arrays as vlrContextCreateMesh receives them, and their
// conversion into the renderer's triangle mesh.
#pragma once

#include <cstddef>

#include "trace/TraceScene.h"

namespace vlrsdk {

// A strided array of `count` elements; stride in bytes, 0 means packed.
template <class T>
struct StridedArray {
    const T* data = nullptr;
    size_t count = 0;
    int stride = 0;
};

struct MeshSource {
    StridedArray<float> positions;  // 3 floats per element
    StridedArray<float> normals;    // 3 floats; empty: no normals
    StridedArray<float> uvs;        // 2 floats; empty: no uvs
    // One index per face corner; normal and uv indices default to the
    // position indices when their pointer is null.
    const int* positionIndices = nullptr;
    int positionIndexStride = 0;
    const int* normalIndices = nullptr;
    int normalIndexStride = 0;
    const int* uvIndices = nullptr;
    int uvIndexStride = 0;
    const int* faceVertexCounts = nullptr;  // 3 (triangle) or 4 (quad, split in two)
    size_t faceCount = 0;

    // Validates the arrays (VLR_ERROR_NULLPTR, VLR_ERROR_INVALID_PARAMETER)
    // and builds the triangle mesh. Corners whose position, normal and uv
    // indices differ become separate vertices.
    trace::Mesh build() const;
};

}  // namespace vlrsdk
