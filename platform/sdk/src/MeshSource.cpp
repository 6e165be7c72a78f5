/*
 * Turns the caller's strided arrays into a trace::Mesh. makeAttribute wraps each stream and checks
 * its strides, and normals and uvs borrow the position index list when their own pointer is null.
 * build then counts corners, checks every index, and either keeps the caller's vertices when every
 * corner uses one index for all streams, or makes one vertex per distinct index triple through a
 * hash map. Last, each face becomes one triangle, or two for a quad, over the corner-to-vertex
 * table.
 */
#include "MeshSource.h"

#include <cstring>
#include <unordered_map>
#include <vector>

#include "StatusError.h"
#include "vlrsdk/vlr.h"

namespace vlrsdk {

namespace {

// One attribute stream: its elements and the index list that reads it.
struct Attribute {
    const unsigned char* data = nullptr;
    size_t count = 0;
    size_t stride = 0;
    int width = 0;  // floats per element
    const unsigned char* indices = nullptr;
    size_t indexStride = 0;

    bool present() const { return data != nullptr; }
    // memcpy reads an int at any byte offset, since a caller stride need not keep the indices
    // aligned.
    int index(size_t corner) const
    {
        int value;
        std::memcpy(&value, indices + corner * indexStride, sizeof value);
        return value;
    }
    void append(int element, std::vector<float>& out) const
    {
        const unsigned char* source = data + size_t(element) * stride;
        for (int i = 0; i < width; ++i) {
            float value;
            std::memcpy(&value, source + i * sizeof(float), sizeof value);
            out.push_back(value);
        }
    }
};

size_t checkedStride(int stride, size_t minimum, const char* what)
{
    // A stride of 0 means packed, which is the element size. A negative stride or one smaller than
    // an element is refused: for positions an 8-byte stride fails against the 12-byte minimum.
    require(stride >= 0 && (stride == 0 || size_t(stride) >= minimum), VLR_ERROR_INVALID_PARAMETER, what);
    return stride == 0 ? minimum : size_t(stride);
}

Attribute makeAttribute(const StridedArray<float>& array, int width, const int* indices, int indexStride,
                        const Attribute* fallbackIndices, const char* what)
{
    Attribute attribute;
    // The position stream passes no fallback, so it always takes its own pointer, even a null one.
    // build refuses a null position list only when there are faces.
    if (indices || !fallbackIndices) {
        attribute.indices = reinterpret_cast<const unsigned char*>(indices);
        attribute.indexStride = checkedStride(indexStride, sizeof(int), "index stride");
    } else {
        attribute.indices = fallbackIndices->indices;
        attribute.indexStride = fallbackIndices->indexStride;
    }
    // An empty array leaves the attribute absent (present() is false), but the index list and its
    // stride are still set and checked above.
    if (array.count == 0) return attribute;
    require(array.data != nullptr, VLR_ERROR_NULLPTR, what);
    attribute.data = reinterpret_cast<const unsigned char*>(array.data);
    attribute.count = array.count;
    attribute.stride = checkedStride(array.stride, width * sizeof(float), "attribute stride");
    attribute.width = width;
    return attribute;
}

// Hash key of one unified vertex: its position, normal and uv indices.
struct CornerKey {
    int position, normal, uv;
    bool operator==(const CornerKey& other) const
    {
        return position == other.position && normal == other.normal && uv == other.uv;
    }
};
struct CornerKeyHash {
    size_t operator()(const CornerKey& key) const
    {
        // Folds the three indices into one value, so keys differing in any index usually land in
        // different buckets.
        uint64_t h = uint64_t(uint32_t(key.position)) * 0x9E3779B97F4A7C15ull;
        h ^= uint64_t(uint32_t(key.normal)) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
        h ^= uint64_t(uint32_t(key.uv)) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
        return size_t(h);
    }
};

}  // namespace

trace::Mesh MeshSource::build() const
{
    trace::Mesh mesh;
    // With no faces, null count and index arrays pass, and the mesh comes out empty.
    if (faceCount > 0) {
        require(faceVertexCounts != nullptr, VLR_ERROR_NULLPTR, "null face vertex counts");
        require(positionIndices != nullptr, VLR_ERROR_NULLPTR, "null position indices");
    }
    const Attribute position =
        makeAttribute(positions, 3, positionIndices, positionIndexStride, nullptr, "null positions");
    const Attribute normal =
        makeAttribute(normals, 3, normalIndices, normalIndexStride, &position, "null normals");
    const Attribute uv = makeAttribute(uvs, 2, uvIndices, uvIndexStride, &position, "null uvs");

    size_t corners = 0;
    for (size_t face = 0; face < faceCount; ++face) {
        const int n = faceVertexCounts[face];
        require(n == 3 || n == 4, VLR_ERROR_INVALID_PARAMETER, "faces have 3 or 4 vertices");
        corners += size_t(n);
    }

    // Check every index, and see whether one index list serves all three
    // attributes, in which case the caller's vertices are kept as they are.
    bool shared = (!normal.present() || normal.count >= position.count) &&
                  (!uv.present() || uv.count >= position.count);
    // shared starts true only when normals and uvs have at least as many elements as positions,
    // because the shared path copies element i of every stream for each position i. A single
    // corner whose normal or uv index differs from its position index clears it.
    for (size_t c = 0; c < corners; ++c) {
        const int p = position.index(c);
        require(p >= 0 && size_t(p) < position.count, VLR_ERROR_INVALID_PARAMETER,
                "position index out of range");
        if (normal.present()) {
            const int n = normal.index(c);
            require(n >= 0 && size_t(n) < normal.count, VLR_ERROR_INVALID_PARAMETER,
                    "normal index out of range");
            shared = shared && n == p;
        }
        if (uv.present()) {
            const int t = uv.index(c);
            require(t >= 0 && size_t(t) < uv.count, VLR_ERROR_INVALID_PARAMETER, "uv index out of range");
            shared = shared && t == p;
        }
    }

    // Maps each face corner, in face order, to its vertex in the output mesh.
    std::vector<uint32_t> cornerVertex(corners);
    if (shared) {
        mesh.positions.reserve(position.count * 3);
        for (size_t i = 0; i < position.count; ++i) {
            position.append(int(i), mesh.positions);
            if (normal.present()) normal.append(int(i), mesh.normals);
            if (uv.present()) uv.append(int(i), mesh.uvs);
        }
        // Corner indices are reused as they are. Positions no face uses are still copied.
        for (size_t c = 0; c < corners; ++c) cornerVertex[c] = uint32_t(position.index(c));
    } else {
        std::unordered_map<CornerKey, uint32_t, CornerKeyHash> vertices;
        vertices.reserve(corners);
        for (size_t c = 0; c < corners; ++c) {
            // Absent streams key as 0, so they never split a vertex.
            const CornerKey key{position.index(c), normal.present() ? normal.index(c) : 0,
                                uv.present() ? uv.index(c) : 0};
            // A new vertex's number is the map size before insertion, so vertices are numbered 0,
            // 1, 2, ... in first-seen order. Corners (p,n) = (0,0), (0,1), (0,0) become vertices
            // 0, 1, 0.
            const auto [it, inserted] = vertices.emplace(key, uint32_t(vertices.size()));
            if (inserted) {
                position.append(key.position, mesh.positions);
                if (normal.present()) normal.append(key.normal, mesh.normals);
                if (uv.present()) uv.append(key.uv, mesh.uvs);
            }
            cornerVertex[c] = it->second;
        }
    }

    size_t corner = 0;
    // Four corners give six indices and three corners give three, so corners*3/2 is exact for
    // quads and an overestimate for triangles.
    mesh.indices.reserve(corners * 3 / 2 + 3);
    for (size_t face = 0; face < faceCount; ++face) {
        const uint32_t* v = &cornerVertex[corner];
        mesh.indices.insert(mesh.indices.end(), {v[0], v[1], v[2]});
        // A quad splits along its 0–2 diagonal, as triangles (0,1,2) and (0,2,3).
        if (faceVertexCounts[face] == 4) mesh.indices.insert(mesh.indices.end(), {v[0], v[2], v[3]});
        corner += size_t(faceVertexCounts[face]);
    }
    return mesh;
}

}  // namespace vlrsdk
