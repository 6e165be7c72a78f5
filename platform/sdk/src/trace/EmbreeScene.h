// One Embree scene per SDK scene: a bottom-level BVH per mesh and a
// top-level scene of instances. update() compares the snapshot with what
// was built and touches only what changed: a new or replaced mesh builds
// its BVH, a new transform or visibility updates its instance, and the
// top level is committed only when one of those happened.
#pragma once

#include <embree3/rtcore.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "ShadingMaterial.h"
#include "TraceScene.h"
#include "Vec3.h"

namespace vlrsdk::trace {

struct InstanceRecord {
    uint64_t id = 0;
    uint64_t geometryVersion = 0;
    MeshPtr mesh;
    MaterialPtr material;
    const ShadingMaterial* shading = nullptr;
    Matrix transform{};
    float normalMatrix[9] = {};
    // The transform's entries without their signs, and the roundings it and
    // Embree's inverse of it add to a point, as a fraction of the magnitudes
    // involved (SurfacePoint::offset); no transform, no rounding.
    Matrix absoluteTransform{};
    float transformRounding = 0.f;
    // The same folded for a hit point (EmbreeScene.cpp, placeOnTriangle):
    // the unsigned transform of the corners' magnitudes times
    // cornerErrorScale, plus translationError.
    float cornerErrorScale = 0.f;
    Vec3 translationError;
    // Largest absolute coordinate of the mesh, in its own space, and a bound
    // on what the inverse transform makes of a world coordinate's magnitude
    // (its largest absolute row sum): Embree takes rays into the mesh's
    // space with it.
    float objectMagnitude = 0.f;
    float inverseNorm = 0.f;
    bool visible = true;
    bool invertible = false;

    RTCScene bvh = nullptr;          // null for meshes without triangles
    RTCGeometry instance = nullptr;  // attached to the top level while it exists
    unsigned geometryId = RTC_INVALID_GEOMETRY_ID;
    bool enabled = false;

    const uint32_t* indices = nullptr;  // the mesh's, or the repaired copy
    std::vector<uint32_t> repairedIndices;
    size_t triangleCount = 0;
    size_t vertexCount = 0;
    bool hasNormals = false;
    bool hasUvs = false;
    std::vector<uint32_t> cornerNormals;  // 3 per triangle, octahedral; see hitPoint()

    int64_t emissiveOffset = -1;  // first entry in the emissive triangle table
    uint64_t lastSeen = 0;        // update generation that last listed it
};

// Geometry at a point of a triangle, world space.
struct SurfacePoint {
    Vec3 position;
    Vec3 geometricNormal;  // unit; turned to agree with the shading normal
    Vec3 shadingNormal;    // unit; the geometric normal without vertex normals
    Vec3 dpdu;             // world tangent along u; zero without usable uvs
    float u = 0.f, v = 0.f;
    // How far off the surface a ray leaving the point must start to miss it
    // (RayOffsets.h): the most the rounding of the point's coordinates
    // moves it along the geometric normal.
    float offset = 0.f;
    // At a ray's hit: from the point back to where the ray began to look
    // (its tNear), a stretch with nothing on it (RayOffsets::origin); zero
    // elsewhere.
    Vec3 wayBack;
};

class EmbreeScene {
public:
    enum class BuildQuality { Medium, High };

    // The largest coordinate a mesh may have in its own space or in the
    // world: products of three differences of coordinates in Embree's
    // triangle test stay far inside float range (a point of a scene at this
    // size seen from ten times as far away). Beyond it, or for rays Embree
    // would not accept, the pass fails (checkRange) instead of tracing.
    static constexpr float kLargestCoordinate = 1e11f;
    // Embree asserts that a ray's origin and direction lie within this,
    // in the world and in each mesh's space.
    static constexpr float kEmbreeLargest = 1.844e18f;

    EmbreeScene(RTCDevice device, BuildQuality quality);
    ~EmbreeScene();
    EmbreeScene(const EmbreeScene&) = delete;
    EmbreeScene& operator=(const EmbreeScene&) = delete;

    struct UpdateResult {
        bool geometryChanged = false;  // BVHs, transforms or visibility
        bool materialsChanged = false;
    };
    UpdateResult update(const std::vector<Instance>& instances, MaterialCache& materials,
                        TextureCache& textures);

    RTCScene handle() const { return m_scene; }
    const InstanceRecord* record(unsigned geometryId) const
    {
        return geometryId < m_byGeometryId.size() ? m_byGeometryId[geometryId] : nullptr;
    }
    // Visible, usable instances.
    std::vector<InstanceRecord*> activeRecords() const;
    bool anyTransparent() const { return m_anyTransparent; }
    bool empty() const { return m_activeCount == 0; }
    // Centre and radius of a sphere around everything visible.
    Vec3 boundsCentre() const { return m_centre; }
    float boundsRadius() const { return m_radius; }
    size_t triangleCount() const;
    // Largest absolute world coordinate of everything visible.
    float largestCoordinate() const { return m_largest; }
    // How far from the origin (every coordinate) a ray leaving a visible
    // surface may start, with its offsets (RayOffsets) at `offsetScale`.
    float surfaceRayReach(float offsetScale) const;
    // Throws std::range_error unless every visible mesh lies within
    // kLargestCoordinate, in its space and in the world, and a ray starting
    // within `rayReach` of the origin reaches each mesh's space within
    // Embree's range.
    void checkRange(float rayReach) const;

    static SurfacePoint surfacePoint(const InstanceRecord& record, unsigned primitive, float b1, float b2);
    // The same at a ray's hit, cheaper: Embree's geometric normal, and the
    // vertex normals and texture coordinates read only when the material
    // needs them. The point comes from the triangle's corners, never from
    // the ray: a point along a long ray is off the surface by the rounding
    // of the ray's length.
    static SurfacePoint hitPoint(const InstanceRecord& record, const RTCRayHit& rayHit);
    // The point at barycentrics (b1, b2) of a triangle less `from`, without
    // the rounding of the point's own coordinates: far from the origin a
    // float step of a coordinate can be wider than a pixel or than a ray's
    // offset, while the difference still has all its digits.
    static Vec3 pointFrom(const InstanceRecord& record, unsigned primitive, float b1, float b2,
                          const Vec3& from);

private:
    bool replaceMesh(InstanceRecord& record, const Instance& instance);
    void buildBvh(InstanceRecord& record);
    void buildBvhs(const std::vector<InstanceRecord*>& records);
    void releaseInstance(InstanceRecord& record);
    void applyInstance(InstanceRecord& record, const Instance& instance, bool meshReplaced,
                       UpdateResult& result);

    RTCDevice m_device;
    RTCScene m_scene;
    BuildQuality m_quality;
    std::unordered_map<uint64_t, std::unique_ptr<InstanceRecord>> m_records;
    std::vector<InstanceRecord*> m_byGeometryId;
    bool m_anyTransparent = false;
    size_t m_activeCount = 0;
    uint64_t m_generation = 0;
    bool m_dirty = false;  // changes made that the top level has not committed yet
    Vec3 m_centre;
    float m_radius = 0.f;
    float m_largest = 0.f;
};

}  // namespace vlrsdk::trace
