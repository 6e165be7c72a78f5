#include "EmbreeScene.h"

#include <cstring>
#include <exception>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>

#include "MarkedParallelFor.h"
#include "RayOffsets.h"
#include "Transform.h"

namespace vlrsdk::trace {

namespace {

void throwOnDeviceError(RTCDevice device, const char* what)
{
    const RTCError error = rtcGetDeviceError(device);
    if (error == RTC_ERROR_NONE) return;
    if (error == RTC_ERROR_OUT_OF_MEMORY) throw std::bad_alloc();
    throw std::runtime_error(std::string(what) + " failed (Embree error " + std::to_string(int(error)) + ")");
}

RTCBuildQuality toEmbree(EmbreeScene::BuildQuality quality)
{
    return quality == EmbreeScene::BuildQuality::High ? RTC_BUILD_QUALITY_HIGH : RTC_BUILD_QUALITY_MEDIUM;
}

// Inline: every hit multiplies by it once or twice.
inline Vec3 applyNormalMatrix(const float m[9], const Vec3& n)
{
    return {m[0] * n.x + m[1] * n.y + m[2] * n.z, m[3] * n.x + m[4] * n.y + m[5] * n.z,
            m[6] * n.x + m[7] * n.y + m[8] * n.z};
}

bool allFinite(const Matrix& m)
{
    for (float v : m)
        if (!std::isfinite(v)) return false;
    return true;
}

// The roundings a transform adds to a point it places, and Embree's
// inverse of it to a ray leaving the point back into the mesh's space, as a
// fraction of the magnitudes they work on. A translation adds one sum each
// way; a scale along the axes a product more each way and Embree's rounded
// reciprocal; any other transform three products and three sums per row
// (pbrt's bound) and Embree's inverse about as much again.
float transformRounding(const Matrix& m)
{
    bool linearIdentity = true, diagonal = true, translated = false;
    for (size_t row = 0; row < 3; ++row) {
        for (size_t column = 0; column < 3; ++column) {
            const float v = m[4 * row + column];
            linearIdentity = linearIdentity && v == (row == column ? 1.f : 0.f);
            diagonal = diagonal && (row == column || v == 0.f);
        }
        translated = translated || m[4 * row + 3] != 0.f;
    }
    if (linearIdentity) return translated ? RayOffsets::gamma(2) : 0.f;
    return diagonal ? RayOffsets::gamma(5) : RayOffsets::gamma(7);
}

float signOf(float v)
{
    return v < 0.f ? -1.f : 1.f;
}

// A unit vector in two 16-bit numbers (octahedral mapping); false for a
// vector without a direction.
bool encodeOctahedral(const Vec3& v, uint32_t* code)
{
    const float l1 = std::fabs(v.x) + std::fabs(v.y) + std::fabs(v.z);
    if (!(l1 > 1e-20f) || !std::isfinite(l1)) return false;
    float x = v.x / l1, y = v.y / l1;
    if (v.z < 0.f) {
        const float fx = (1.f - std::fabs(y)) * signOf(x), fy = (1.f - std::fabs(x)) * signOf(y);
        x = fx;
        y = fy;
    }
    auto quantize = [](float c) {
        return uint32_t(std::lround((std::clamp(c, -1.f, 1.f) * 0.5f + 0.5f) * 65535.f));
    };
    *code = quantize(x) | quantize(y) << 16;
    return true;
}

Vec3 decodeOctahedral(uint32_t code)
{
    float x = float(code & 0xffffu) * (2.f / 65535.f) - 1.f, y = float(code >> 16) * (2.f / 65535.f) - 1.f;
    const float z = 1.f - std::fabs(x) - std::fabs(y);
    if (z < 0.f) {
        const float fx = (1.f - std::fabs(y)) * signOf(x), fy = (1.f - std::fabs(x)) * signOf(y);
        x = fx;
        y = fy;
    }
    return normalize(Vec3(x, y, z));
}

// The vertex normals of each triangle's corners, next to each other: a hit
// reads one cache line instead of the index and then three vertices.
// Empty when a normal has no direction (those take the slow path).
std::vector<uint32_t> cornerNormals(const Mesh& mesh, const uint32_t* indices, size_t triangleCount)
{
    std::vector<uint32_t> codes(3 * triangleCount);
    const float* N = mesh.normals.data();
    for (size_t i = 0; i < 3 * triangleCount; ++i) {
        const uint32_t v = indices[i];
        if (!encodeOctahedral(Vec3(N[3 * v], N[3 * v + 1], N[3 * v + 2]), &codes[i])) return {};
    }
    return codes;
}

// The largest absolute coordinate of the triangles Embree keeps: it drops
// those with a corner that is not finite or lies beyond its range.
float objectMagnitude(const float* positions, const uint32_t* indices, size_t triangleCount)
{
    float largest = 0.f;
    for (size_t t = 0; t < triangleCount; ++t) {
        float corners = 0.f;
        bool kept = true;
        for (size_t k = 0; k < 3 && kept; ++k) {
            const float* p = positions + 3 * size_t(indices[3 * t + k]);
            const float magnitude = std::max(std::fabs(p[0]), std::max(std::fabs(p[1]), std::fabs(p[2])));
            kept = std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]) &&
                   magnitude < EmbreeScene::kEmbreeLargest;
            corners = std::max(corners, magnitude);
        }
        if (kept) largest = std::max(largest, corners);
    }
    return largest;
}

}  // namespace

EmbreeScene::EmbreeScene(RTCDevice device, BuildQuality quality)
    : m_device(device), m_scene(rtcNewScene(device)), m_quality(quality)
{
    if (!m_scene) throwOnDeviceError(device, "rtcNewScene");
    rtcSetSceneFlags(m_scene, RTC_SCENE_FLAG_ROBUST);
    rtcSetSceneBuildQuality(m_scene, RTC_BUILD_QUALITY_MEDIUM);
    // An empty scene must still be committed before it can be traced.
    rtcCommitScene(m_scene);
    if (rtcGetDeviceError(device) != RTC_ERROR_NONE) {
        rtcReleaseScene(m_scene);
        throwOnDeviceError(device, "committing the scene");
    }
}

EmbreeScene::~EmbreeScene()
{
    for (auto& entry : m_records) {
        if (entry.second->instance) rtcReleaseGeometry(entry.second->instance);
        if (entry.second->bvh) rtcReleaseScene(entry.second->bvh);
    }
    rtcReleaseScene(m_scene);
}

void EmbreeScene::releaseInstance(InstanceRecord& record)
{
    if (record.instance) {
        rtcDetachGeometry(m_scene, record.geometryId);
        rtcReleaseGeometry(record.instance);
        if (record.geometryId < m_byGeometryId.size()) m_byGeometryId[record.geometryId] = nullptr;
        record.instance = nullptr;
        record.geometryId = RTC_INVALID_GEOMETRY_ID;
        record.enabled = false;
    }
    if (record.bvh) {
        rtcReleaseScene(record.bvh);
        record.bvh = nullptr;
    }
}

void EmbreeScene::buildBvh(InstanceRecord& record)
{
    record.repairedIndices.clear();
    record.cornerNormals.clear();
    record.indices = nullptr;
    record.triangleCount = 0;
    record.hasNormals = record.hasUvs = false;
    if (!record.mesh) return;
    const Mesh& mesh = *record.mesh;
    const size_t vertexCount = mesh.positions.size() / 3;
    const size_t triangleCount = std::min<size_t>(mesh.indices.size() / 3, 0xffffffffu);
    record.vertexCount = vertexCount;
    record.hasNormals = vertexCount > 0 && mesh.normals.size() >= 3 * vertexCount;
    record.hasUvs = vertexCount > 0 && mesh.uvs.size() >= 2 * vertexCount;
    record.repairedIndices.clear();
    record.indices = mesh.indices.data();
    record.triangleCount = 0;
    if (vertexCount == 0 || triangleCount == 0 || vertexCount > 0xffffffffu) return;

    // Triangles naming vertices that do not exist become degenerate (never
    // hit) rather than reading past the vertex arrays.
    bool valid = true;
    for (size_t i = 0; i < 3 * triangleCount && valid; ++i) valid = mesh.indices[i] < vertexCount;
    if (!valid) {
        record.repairedIndices.assign(mesh.indices.begin(), mesh.indices.begin() + 3 * triangleCount);
        for (size_t t = 0; t < triangleCount; ++t) {
            uint32_t* tri = &record.repairedIndices[3 * t];
            if (tri[0] >= vertexCount || tri[1] >= vertexCount || tri[2] >= vertexCount)
                tri[0] = tri[1] = tri[2] = 0;
        }
        record.indices = record.repairedIndices.data();
    }

    RTCScene bvh = rtcNewScene(m_device);
    if (!bvh) throwOnDeviceError(m_device, "rtcNewScene");
    rtcSetSceneFlags(bvh, RTC_SCENE_FLAG_ROBUST);
    rtcSetSceneBuildQuality(bvh, toEmbree(m_quality));
    RTCGeometry geometry = rtcNewGeometry(m_device, RTC_GEOMETRY_TYPE_TRIANGLE);
    if (!geometry) {
        rtcReleaseScene(bvh);
        throwOnDeviceError(m_device, "rtcNewGeometry");
    }
    rtcSetGeometryBuildQuality(geometry, toEmbree(m_quality));
    // Embree reads vertices with 16-byte loads, so it gets its own padded
    // copy; the indices are shared with the mesh, which the record keeps.
    void* vertices = rtcSetNewGeometryBuffer(geometry, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3,
                                             3 * sizeof(float), vertexCount);
    if (vertices) std::memcpy(vertices, mesh.positions.data(), 3 * sizeof(float) * vertexCount);
    rtcSetSharedGeometryBuffer(geometry, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3, record.indices, 0,
                               3 * sizeof(uint32_t), triangleCount);
    rtcCommitGeometry(geometry);
    rtcAttachGeometry(bvh, geometry);
    rtcReleaseGeometry(geometry);
    rtcCommitScene(bvh);
    if (rtcGetDeviceError(m_device) != RTC_ERROR_NONE || !vertices) {
        rtcReleaseScene(bvh);
        throwOnDeviceError(m_device, "building a mesh BVH");
        throw std::bad_alloc();
    }
    record.objectMagnitude = objectMagnitude(mesh.positions.data(), record.indices, triangleCount);
    record.bvh = bvh;
    record.triangleCount = triangleCount;
    record.cornerNormals =
        record.hasNormals ? cornerNormals(mesh, record.indices, triangleCount) : std::vector<uint32_t>();
}

bool EmbreeScene::replaceMesh(InstanceRecord& record, const Instance& instance)
{
    if (record.mesh == instance.mesh && record.geometryVersion == instance.geometryVersion) return false;
    releaseInstance(record);
    record.mesh = instance.mesh;
    record.geometryVersion = instance.geometryVersion;
    return true;
}

// Meshes build their BVHs side by side: one small mesh keeps few cores
// busy. A mesh that fails is built again at the next update; the first
// failure (in instance order) is thrown once all are done.
void EmbreeScene::buildBvhs(const std::vector<InstanceRecord*>& records)
{
    std::vector<std::exception_ptr> failures(records.size());
    markedParallelFor(size_t(0), records.size(), [&](size_t i) {
        try {
            buildBvh(*records[i]);
        } catch (...) {
            failures[i] = std::current_exception();
            records[i]->geometryVersion = ~records[i]->geometryVersion;  // try again next time
        }
    });
    for (const std::exception_ptr& failure : failures)
        if (failure) std::rethrow_exception(failure);
}

void EmbreeScene::applyInstance(InstanceRecord& record, const Instance& instance, bool meshReplaced,
                                UpdateResult& result)
{
    const bool transformChanged = meshReplaced || record.transform != instance.transform;
    if (transformChanged) {
        record.transform = instance.transform;
        record.invertible =
            allFinite(record.transform) && normalMatrix(record.transform, record.normalMatrix);
        for (size_t k = 0; k < 12; ++k) record.absoluteTransform[k] = std::fabs(record.transform[k]);
        record.transformRounding = transformRounding(record.transform);
        record.cornerErrorScale =
            record.transformRounding + (1.f + record.transformRounding) * RayOffsets::gamma(7);
        record.translationError = matrixTranslation(record.absoluteTransform) * record.transformRounding;
        // The normal matrix is the inverse's transpose: the inverse's rows
        // are its columns.
        record.inverseNorm = 0.f;
        for (size_t column = 0; column < 3; ++column)
            record.inverseNorm = std::max(record.inverseNorm, std::fabs(record.normalMatrix[column]) +
                                                                  std::fabs(record.normalMatrix[3 + column]) +
                                                                  std::fabs(record.normalMatrix[6 + column]));
    }
    record.visible = instance.visible;

    if (record.material != instance.material) {
        record.material = instance.material;
        result.materialsChanged = true;
    }

    if (record.bvh && !record.instance) {
        RTCGeometry geometry = rtcNewGeometry(m_device, RTC_GEOMETRY_TYPE_INSTANCE);
        if (!geometry) throwOnDeviceError(m_device, "rtcNewGeometry");
        rtcSetGeometryInstancedScene(geometry, record.bvh);
        rtcSetGeometryTransform(geometry, 0, RTC_FORMAT_FLOAT3X4_ROW_MAJOR, record.transform.data());
        rtcCommitGeometry(geometry);
        record.geometryId = rtcAttachGeometry(m_scene, geometry);
        record.instance = geometry;
        record.enabled = true;
        if (record.geometryId >= m_byGeometryId.size()) m_byGeometryId.resize(record.geometryId + 1, nullptr);
        m_byGeometryId[record.geometryId] = &record;
        result.geometryChanged = m_dirty = true;
    } else if (record.instance && transformChanged) {
        rtcSetGeometryTransform(record.instance, 0, RTC_FORMAT_FLOAT3X4_ROW_MAJOR, record.transform.data());
        rtcCommitGeometry(record.instance);
        result.geometryChanged = m_dirty = true;
    }
    if (record.instance) {
        const bool enable = record.visible && record.invertible;
        if (enable != record.enabled) {
            if (enable)
                rtcEnableGeometry(record.instance);
            else
                rtcDisableGeometry(record.instance);
            record.enabled = enable;
            result.geometryChanged = m_dirty = true;
        }
    }
}

EmbreeScene::UpdateResult EmbreeScene::update(const std::vector<Instance>& instances,
                                              MaterialCache& materials, TextureCache& textures)
{
    UpdateResult result;
    ++m_generation;
    struct Seen {
        InstanceRecord* record;
        const Instance* instance;
        bool meshReplaced;
    };
    std::vector<Seen> seen;
    std::vector<InstanceRecord*> toBuild;
    for (const Instance& instance : instances) {
        auto& slot = m_records[instance.id];
        if (!slot) {
            slot = std::make_unique<InstanceRecord>();
            slot->id = instance.id;
            slot->geometryVersion = ~instance.geometryVersion;  // forces the first build
        }
        InstanceRecord& record = *slot;
        if (record.lastSeen == m_generation) continue;  // a repeated id: the first one counts
        record.lastSeen = m_generation;
        const bool replaced = replaceMesh(record, instance);
        if (replaced) {
            result.geometryChanged = m_dirty = true;
            toBuild.push_back(&record);
        }
        seen.push_back({&record, &instance, replaced});
    }
    buildBvhs(toBuild);
    // Instances attach in the snapshot's order, so their geometry ids do not
    // depend on which build finished first.
    for (const Seen& s : seen) {
        applyInstance(*s.record, *s.instance, s.meshReplaced, result);
        const ShadingMaterial* shading = materials.get(s.instance->material, textures);
        if (shading != s.record->shading) {
            s.record->shading = shading;
            result.materialsChanged = true;
        }
    }
    for (auto it = m_records.begin(); it != m_records.end();) {
        if (it->second->lastSeen != m_generation) {
            releaseInstance(*it->second);
            it = m_records.erase(it);
            result.geometryChanged = true;
            m_dirty = true;
        } else {
            ++it;
        }
    }
    if (result.geometryChanged) m_dirty = true;
    if (m_dirty) {
        // Also after a pass that failed half-way: never trace an uncommitted scene.
        rtcCommitScene(m_scene);
        throwOnDeviceError(m_device, "committing the scene");
        m_dirty = false;
        result.geometryChanged = true;
        RTCBounds bounds;
        rtcGetSceneBounds(m_scene, &bounds);
        const Vec3 lower(bounds.lower_x, bounds.lower_y, bounds.lower_z);
        const Vec3 upper(bounds.upper_x, bounds.upper_y, bounds.upper_z);
        if (isFinite(lower) && isFinite(upper) && upper.x >= lower.x) {
            m_centre = (lower + upper) * 0.5f;
            m_radius = length(upper - lower) * 0.5f;
            m_largest = std::max(maxAbsComponent(lower), maxAbsComponent(upper));
        } else {
            m_centre = Vec3(0.f);
            m_radius = 0.f;
            m_largest = upper.x >= lower.x ? std::numeric_limits<float>::infinity() : 0.f;
        }
    }
    if (result.geometryChanged || result.materialsChanged) {
        m_anyTransparent = false;
        m_activeCount = 0;
        for (auto& entry : m_records) {
            const InstanceRecord& record = *entry.second;
            if (!record.enabled) continue;
            ++m_activeCount;
            m_anyTransparent = m_anyTransparent || record.shading->mayBeTransparent();
        }
    }
    return result;
}

std::vector<InstanceRecord*> EmbreeScene::activeRecords() const
{
    std::vector<InstanceRecord*> out;
    for (InstanceRecord* record : m_byGeometryId)
        if (record && record->enabled) out.push_back(record);
    return out;
}

void EmbreeScene::checkRange(float rayReach) const
{
    auto fail = [](const char* what, float value, float limit) {
        std::ostringstream message;
        message << what << " (" << value << ") lies beyond the renderer's range (" << limit << ")";
        throw std::range_error(message.str());
    };
    if (!(m_largest <= kLargestCoordinate)) fail("a model's world coordinate", m_largest, kLargestCoordinate);
    for (const InstanceRecord* record : m_byGeometryId) {
        if (!record || !record->enabled) continue;
        if (!(record->objectMagnitude <= kLargestCoordinate))
            fail("a mesh's coordinate", record->objectMagnitude, kLargestCoordinate);
        // A ray's origin in the mesh's space: the inverse applied to the
        // origin less the translation.
        const float translation = maxAbsComponent(matrixTranslation(record->transform));
        const float reach = record->inverseNorm * (rayReach + translation);
        if (!(reach <= 0.5f * kEmbreeLargest) || !(record->inverseNorm <= 0.5f * kEmbreeLargest))
            fail("a ray's origin in a mesh's space", reach, 0.5f * kEmbreeLargest);
    }
}

size_t EmbreeScene::triangleCount() const
{
    size_t n = 0;
    for (auto& entry : m_records) n += entry.second->triangleCount;
    return n;
}

namespace {

Vec3 vertex(const float* values, uint32_t index)
{
    return {values[3 * index], values[3 * index + 1], values[3 * index + 2]};
}

// Interpolated vertex normal in world space (the geometric normal without
// vertex normals); turns `ng` to the side the vertex normals call outside.
Vec3 shadingNormal(const InstanceRecord& record, unsigned primitive, float b0, float b1, float b2, Vec3& ng)
{
    if (!record.hasNormals) return ng;
    Vec3 n;
    if (!record.cornerNormals.empty()) {
        const uint32_t* corner = record.cornerNormals.data() + 3 * size_t(primitive);
        n = decodeOctahedral(corner[0]) * b0 + decodeOctahedral(corner[1]) * b1 +
            decodeOctahedral(corner[2]) * b2;
    } else {
        const uint32_t* tri = record.indices + 3 * size_t(primitive);
        const float* N = record.mesh->normals.data();
        n = vertex(N, tri[0]) * b0 + vertex(N, tri[1]) * b1 + vertex(N, tri[2]) * b2;
    }
    const Vec3 world = applyNormalMatrix(record.normalMatrix, n);
    const float len2 = lengthSquared(world);
    if (!(len2 > 1e-30f && std::isfinite(len2))) return ng;
    const Vec3 ns = world / std::sqrt(len2);
    // Vertex normals say which side is the outside, whatever the winding.
    if (dot(ng, ns) < 0.f) ng = -ng;
    return ns;
}

// Texture coordinates and the world tangent along u.
void textureFrame(const InstanceRecord& record, const uint32_t* tri, float b0, float b1, float b2,
                  SurfacePoint& sp)
{
    if (!record.hasUvs) return;
    const float* T = record.mesh->uvs.data();
    const float u0 = T[2 * tri[0]], v0 = T[2 * tri[0] + 1];
    const float u1 = T[2 * tri[1]], v1 = T[2 * tri[1] + 1];
    const float u2 = T[2 * tri[2]], v2 = T[2 * tri[2] + 1];
    sp.u = u0 * b0 + u1 * b1 + u2 * b2;
    sp.v = v0 * b0 + v1 * b1 + v2 * b2;
    const float du1 = u1 - u0, dv1 = v1 - v0, du2 = u2 - u0, dv2 = v2 - v0;
    const float det = du1 * dv2 - dv1 * du2;
    if (std::fabs(det) > 1e-20f) {
        const float* P = record.mesh->positions.data();
        const Vec3 p0 = vertex(P, tri[0]);
        const Vec3 e1 = vertex(P, tri[1]) - p0, e2 = vertex(P, tri[2]) - p0;
        sp.dpdu = transformVector(record.transform, (e1 * dv2 - e2 * dv1) / det);
        if (!isFinite(sp.dpdu)) sp.dpdu = Vec3(0.f);
    }
}

Vec3 absolute(const Vec3& v)
{
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

// The most each world coordinate of a point placed on a triangle whose
// corners' coordinates are at most `corners` can be off by rounding.
// b0 = 1 - b1 - b2, three products and two sums: seven roundings, each at
// most the largest corner coordinate's. Bounded by the corners rather than
// by the point, the distance also covers Embree's own rounding of the
// triangle's plane, which grows with the triangle, not with the point: a
// point near the origin of a large triangle still clears it.
Vec3 placementError(const InstanceRecord& record, const Vec3& corners)
{
    if (record.transformRounding == 0.f) return corners * RayOffsets::gamma(7);
    // The transform's own rounding, and the error the point brought carried
    // through it: with the corners for the point (no smaller), one product
    // of the unsigned transform (InstanceRecord::cornerErrorScale).
    return transformVector(record.absoluteTransform, corners) * record.cornerErrorScale +
           record.translationError;
}

// The point at barycentrics (b0, b1, b2) in world space; returns the most
// each of its coordinates can be off by rounding.
Vec3 placeOnTriangle(const InstanceRecord& record, const Vec3& p0, const Vec3& p1, const Vec3& p2, float b0,
                     float b1, float b2, SurfacePoint& sp)
{
    const Vec3 local = p0 * b0 + p1 * b1 + p2 * b2;
    sp.position = record.transformRounding == 0.f ? local : transformPoint(record.transform, local);
    return placementError(record, max(absolute(p0), max(absolute(p1), absolute(p2))));
}

// The distance along the normal that errors of `error` in the coordinates
// can move a point.
float offsetAlong(const Vec3& normal, const Vec3& error)
{
    return dot(absolute(normal), error);
}

// The unit normal that normal matrix `m` makes of `n`, in double, whose
// range holds the square of any float's product.
Vec3 normalInDouble(const float m[9], const Vec3& n)
{
    double v[3];
    for (size_t row = 0; row < 3; ++row)
        v[row] = double(m[3 * row]) * n.x + double(m[3 * row + 1]) * n.y + double(m[3 * row + 2]) * n.z;
    const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (!(length > 0.0) || !std::isfinite(length)) return Vec3(0.f, 0.f, 1.f);
    return {float(v[0] / length), float(v[1] / length), float(v[2] / length)};
}

// The unit world normal of a triangle whose normal in the mesh's space is
// `objectNormal`, of any length: a product of two edges, whose square
// leaves float's range for a face of a kilometre modelled in millimetres.
Vec3 worldNormal(const InstanceRecord& record, const Vec3& objectNormal)
{
    const Vec3 ng = applyNormalMatrix(record.normalMatrix, objectNormal);
    const float length2 = lengthSquared(ng);
    // Comparisons that infinity and NaN fail.
    if (length2 >= std::numeric_limits<float>::min() && length2 <= std::numeric_limits<float>::max())
        return ng / std::sqrt(length2);
    return normalInDouble(record.normalMatrix, objectNormal);
}

}  // namespace

float EmbreeScene::surfaceRayReach(float offsetScale) const
{
    float error = 0.f;
    for (const InstanceRecord* record : m_byGeometryId)
        if (record && record->enabled)
            error = std::max(error, maxAbsComponent(placementError(*record, Vec3(record->objectMagnitude))));
    // A hit point lies within the bounds but for its own rounding and
    // Embree's of the bounds, each at most `error`. A ray leaves it its
    // offset (RayOffsets::origin) further: along a unit normal that is at
    // most |n|1 < 2 times `error`, scaled, or the least offset, and up to
    // kWayBack times that along the surface; and then one float step.
    const float away = 1.f + RayOffsets::kWayBack;
    const float reach =
        m_largest + error * (2.f + 2.f * away * offsetScale) + away * RayOffsets::kLeastOffset;
    return reach + RayOffsets::roundingOffset(reach);
}

SurfacePoint EmbreeScene::surfacePoint(const InstanceRecord& record, unsigned primitive, float b1, float b2)
{
    const uint32_t* tri = record.indices + 3 * size_t(primitive);
    const float* P = record.mesh->positions.data();
    const Vec3 p0 = vertex(P, tri[0]), p1 = vertex(P, tri[1]), p2 = vertex(P, tri[2]);
    const float b0 = 1.f - b1 - b2;

    SurfacePoint sp;
    const Vec3 error = placeOnTriangle(record, p0, p1, p2, b0, b1, b2, sp);
    sp.geometricNormal = worldNormal(record, cross(p1 - p0, p2 - p0));
    sp.offset = offsetAlong(sp.geometricNormal, error);
    sp.shadingNormal = shadingNormal(record, primitive, b0, b1, b2, sp.geometricNormal);
    textureFrame(record, tri, b0, b1, b2, sp);
    return sp;
}

SurfacePoint EmbreeScene::hitPoint(const InstanceRecord& record, const RTCRayHit& rayHit)
{
    const RTCHit& hit = rayHit.hit;
    const float b1 = hit.u, b2 = hit.v, b0 = 1.f - b1 - b2;

    const uint32_t* tri = record.indices + 3 * size_t(hit.primID);
    const float* P = record.mesh->positions.data();

    SurfacePoint sp;
    const Vec3 error =
        placeOnTriangle(record, vertex(P, tri[0]), vertex(P, tri[1]), vertex(P, tri[2]), b0, b1, b2, sp);
    // Embree reports the normal of an instanced triangle in the mesh's own space.
    sp.geometricNormal = worldNormal(record, Vec3(hit.Ng_x, hit.Ng_y, hit.Ng_z));
    sp.offset = offsetAlong(sp.geometricNormal, error);
    const RTCRay& ray = rayHit.ray;
    sp.wayBack = Vec3(ray.dir_x, ray.dir_y, ray.dir_z) * -(ray.tfar - ray.tnear);
    sp.shadingNormal = shadingNormal(record, hit.primID, b0, b1, b2, sp.geometricNormal);
    if (record.shading->readsUvs()) textureFrame(record, tri, b0, b1, b2, sp);
    return sp;
}

Vec3 EmbreeScene::pointFrom(const InstanceRecord& record, unsigned primitive, float b1, float b2,
                            const Vec3& from)
{
    // In double: its 29 more bits keep what a float rounds off a far
    // point's coordinates.
    const uint32_t* tri = record.indices + 3 * size_t(primitive);
    const float* P = record.mesh->positions.data();
    const double w1 = b1, w2 = b2, w0 = 1.0 - w1 - w2;
    double local[3];
    for (size_t c = 0; c < 3; ++c)
        local[c] = w0 * P[3 * tri[0] + c] + w1 * P[3 * tri[1] + c] + w2 * P[3 * tri[2] + c];
    const Matrix& m = record.transform;
    const double origin[3] = {from.x, from.y, from.z};
    double out[3];
    for (size_t row = 0; row < 3; ++row)
        out[row] = double(m[4 * row]) * local[0] + double(m[4 * row + 1]) * local[1] +
                   double(m[4 * row + 2]) * local[2] + (double(m[4 * row + 3]) - origin[row]);
    return {float(out[0]), float(out[1]), float(out[2])};
}

}  // namespace vlrsdk::trace
