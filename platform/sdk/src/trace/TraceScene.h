// What the path tracer sees of an SDK scene: immutable meshes, images and
// materials shared by pointer, and a flat snapshot of the instances, lights
// and camera taken under the context lock before a pass.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace vlrsdk::trace {

// Texels top row first, four components each, in one of two stores: 8-bit
// sources keep their bytes (colours sRGB-encoded, decoded when a texel is
// fetched), float sources (HDR files, float pixels) their linear floats.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bytes;  // 4 * width * height for 8-bit sources, else empty
    std::vector<float> texels;   // 4 * width * height for float sources, else empty
};
using ImagePtr = std::shared_ptr<const Image>;

struct Mesh {
    std::vector<float> positions;   // xyz per vertex
    std::vector<float> normals;     // xyz per vertex, may be empty
    std::vector<float> uvs;         // uv per vertex, may be empty
    std::vector<uint32_t> indices;  // 3 per triangle, index positions, normals and uvs alike
};
using MeshPtr = std::shared_ptr<const Mesh>;

// One uber-material parameter: a constant or an image looked up at the hit's
// texture coordinates (the texture wins when set).
struct Parameter {
    std::array<float, 4> value{0.f, 0.f, 0.f, 0.f};
    ImagePtr texture;
};

// Uber material parameters by SDK id (0x100..0x133, see vlrx.h); unsigned
// parameters (the modes) arrive as value[0].
struct Material {
    std::unordered_map<uint32_t, Parameter> parameters;
};
using MaterialPtr = std::shared_ptr<const Material>;

// 4x4 object-to-world, rows, acting on column vectors.
using Matrix = std::array<float, 16>;

struct Instance {
    uint64_t id = 0;               // stable for the life of the SDK shape
    uint64_t geometryVersion = 0;  // changes when the mesh is replaced
    MeshPtr mesh;
    Matrix transform{};
    bool visible = true;
    MaterialPtr material;  // null: the default grey diffuse material
};

enum class LightType { Point, Directional, Spot, Environment, Sky };

struct Light {
    LightType type = LightType::Point;
    Matrix transform{};
    std::array<float, 3> power{0.f, 0.f, 0.f};      // intensity (W/sr) or irradiance (W/m^2)
    float innerAngle = 0.f, outerAngle = 0.f;       // spot, radians
    ImagePtr image;                                 // environment
    std::array<float, 3> direction{0.f, 1.f, 0.f};  // sky: towards the sun
    float scale = 1.f;                              // sky
};

struct Camera {
    bool perspective = true;
    Matrix cameraToWorld{};  // looks down -Z, +Y up
    float focalLength = 0.035f;
    float sensorWidth = 0.036f, sensorHeight = 0.024f;
    float lensShiftX = 0.f, lensShiftY = 0.f;
    float orthoWidth = 1.f, orthoHeight = 1.f;
    float nearPlane = 0.0001f, farPlane = 1e30f;
};

struct SceneSnapshot {
    uint64_t sceneId = 0;  // stable for the life of the SDK scene; 0: no scene
    std::vector<Instance> instances;
    std::vector<Light> lights;
    Camera camera;
    bool hasCamera = false;
};

// How the pixels of a pass draw their random numbers (PixelSampler.h).
enum class SampleSequence { LowDiscrepancy, Independent };

struct RenderSettings {
    unsigned maxRecursion = 8;
    // A scale on the rays' offsets from surfaces (RayOffsets.h); 0.02 leaves
    // them as the rounding of the coordinates asks.
    float rayEpsilon = 0.02f;
    // Above 0: the offsets' scale as it is, below the least the epsilon
    // allows; for tests that show what too small an offset does.
    float rayOffsetScale = 0.f;
    bool preview = false;  // accepted; changes nothing (PathTracer.cpp)
    // Renders of one scene with different seeds are independent; the SDK
    // always uses 0 (the same passes give the same image).
    uint32_t seed = 0;
    // Low discrepancy in the SDK; independent numbers for comparison.
    SampleSequence sequence = SampleSequence::LowDiscrepancy;
    // Russian roulette starts where a path's throughput falls below this
    // (PathTracer.cpp); 1 is the former rule, kept to measure against.
    float rouletteThroughput = 0.1f;
    // Light paths traced per pixel and pass (PathTracer.cpp); 0 traces
    // none, as the tracer did before them.
    float lightPathsPerPixel = 0.5f;
    // The first pass of an image traced quickly, without light paths
    // (PathTracer::renderPass); off: like every other pass.
    bool quickFirstPass = true;
};

// Sum of the passes, RGBA floats, top row first.
struct Accumulation {
    int width = 0;
    int height = 0;
    uint32_t passes = 0;
    // The passes' weights added up: the average divides the sum by it. A
    // quick first pass counts less than the others (PathTracer.cpp).
    double weight = 0.0;
    std::vector<float> sum;  // 4 * width * height, each pass times its weight
};

}  // namespace vlrsdk::trace
