// A glTF model turned into the scene the CAD host pushes to a window: one
// top-level model named after the file, holding the file's nodes as models
// (parts and assemblies, nested as in the file) in millimetres; primitives
// as surfaces of triangle strips with appearances made from their
// materials; the file's lights, or the host's default lighting; and the
// file's first camera or a view that frames the model.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ErasedDetail.h"
#include "GltfDocument.h"
#include "LostFeatures.h"
#include "NearPlaneCut.h"
#include "TextureFiles.h"
#include "Transform.h"
#include "ViewFraming.h"
#include "creo_host/Scene.h"

namespace vlr_host {

// glTF metres in the host's millimetres.
constexpr double kMillimetresPerMetre = 1000.0;
// Photometric glTF light units (candela, lux) in the SDK's radiometric ones
// (W/sr, W/m^2): lumens per watt at 555 nm.
constexpr double kLumensPerWatt = 683.0;

struct SceneRequest {
    int width = 800;
    int height = 600;
    // Empty: no image-based light.
    std::filesystem::path environmentPath;
};

struct SceneSummary {
    std::size_t models = 0;
    std::size_t surfaces = 0;
    std::size_t triangles = 0;
    std::size_t strips = 0;
    std::size_t fileLights = 0;
    bool defaultLighting = false;
    bool fileCamera = false;
};

class HostSceneBuilder {
public:
    HostSceneBuilder(const GltfDocument& document, TextureFiles& textures);

    // Throws HostError (BadInput) for a model whose data is malformed (a
    // vertex position that is not finite among it), that expands beyond the
    // host's limits (HostLimits.h), or that holds values beyond the
    // renderer's single-precision range (a light's power among them); and
    // for an environment image the renderer cannot decode. Normals and
    // texture coordinates that are not finite, and light and camera values
    // glTF does not allow, are replaced or left out with a warning.
    creo_host::Scene build(const SceneRequest& request);

    const SceneSummary& summary() const { return m_summary; }
    // What the host could not carry over, each once.
    const std::vector<std::string>& warnings() const { return m_warnings; }

private:
    struct PlacedCamera {
        int camera = -1;
        Transform world;
    };

    struct PlacedNode {
        Transform local;
        Transform world;
    };

    // The node's transforms, checked against the limits; its light and the
    // first camera are collected.
    PlacedNode place(int node, const Transform& parentWorld, std::size_t depth);
    // The node as a model, or none when nothing below it has a mesh.
    std::optional<creo_host::Model> visit(int node, const Transform& parentWorld, std::size_t depth);
    // Below the deepest model the host holds, the node's surfaces and those
    // of the nodes below it join that model, placed in it by the transforms
    // of the levels between (parentPlacement: from the node's parent).
    void fold(int node, const Transform& parentWorld, const Transform& parentPlacement, std::size_t depth,
              creo_host::Model& into);
    // placement: the transform from the mesh's own space to the model's,
    // applied to the vertices (none: the model's own space).
    void addSurfaces(int mesh, const Transform& world, creo_host::Model& model,
                     const std::optional<Transform>& placement = std::nullopt);
    // GPU instances of the node's mesh, each a component of the node's
    // model with its own matrix; with a placement (from the node's space to
    // the model's), their surfaces join the model itself.
    void addInstances(int node, const tinygltf::Value& instancing, const Transform& world,
                      creo_host::Model& model, const std::optional<Transform>& placement = std::nullopt);
    // Vertices (metres) and normals carried into a model's space by the
    // placement (millimetres).
    void bake(const Transform& placement, std::vector<float>& positions, std::vector<float>& normals,
              const std::string& label) const;
    // The node's local matrix and its world matrix must lie within the
    // renderer's number range.
    void checkPlacement(const Transform& local, const Transform& world, const std::string& label) const;
    // Counts a model or surface against the host's limit.
    void countInstance();
    void include(const Transform& world, const std::vector<float>& positions, const std::string& label);
    // The primitive's triangles as placed, for what the float step erases
    // and what the file camera's near plane cuts away.
    void survey(const Transform& world, const std::vector<float>& positions,
                const std::vector<std::uint32_t>& triangles);
    // The view of the first camera the node tree places, found before the
    // meshes so that each triangle is counted against it as it is read.
    void prepareNearPlaneCut(const SceneRequest& request);
    // Bounds how far from the origin the framing view's eye may lie: the
    // renderer carries a ray's start into each mesh's own space.
    void boundEyeReach(const Transform& world);
    ProSurfaceProperties surfaceProperties(int material);
    std::optional<std::filesystem::path> textureFile(int texture);
    std::vector<creo_host::Light> fileLights();
    creo_host::Light environmentLight(const std::filesystem::path& image);
    BoundingSphere boundingSphere() const;
    // Refuses a model too small for the renderer's single precision anywhere
    // and warns of one too small for it at its distance from the origin, or
    // whose detail it erases there.
    void checkPrecision();
    void warn(const std::string& message);

    const GltfDocument& m_document;
    TextureFiles& m_textures;
    std::vector<std::wstring> m_appearanceNames;
    std::map<int, ProSurfaceProperties> m_surfaceProperties;
    // Lights and the first camera as they are met in the node tree.
    std::vector<std::pair<int, Transform>> m_placedLights;
    PlacedCamera m_camera;
    std::set<std::wstring> m_lightNames;
    // World bounds of every vertex, millimetres.
    bool m_anyPoint = false;
    bool m_anyTriangleWithArea = false;
    Vector3 m_lowest{};
    Vector3 m_highest{};
    SceneSummary m_summary;
    std::size_t m_instances = 0;
    std::size_t m_elementsRead = 0;
    LostFeatures m_lostFeatures;
    ErasedDetail m_erasedDetail;
    std::optional<NearPlaneCut> m_nearPlaneCut;
    int m_cutCamera = -1;
    double m_eyeReach = kRendererRayReach;
    std::vector<std::string> m_warnings;
};

}  // namespace vlr_host
