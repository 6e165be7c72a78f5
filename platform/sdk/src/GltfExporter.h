// Writes render snapshots as one glTF 2.0 file: a node per visible shape
// (matrix, mesh, PBR material), the camera and the punctual lights
// (KHR_lights_punctual, in candela and lux). ".glb" paths get a binary file
// with everything inside; other paths a .gltf with its buffer in a .bin
// beside it.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include <tiny_gltf.h>

#include "trace/TraceScene.h"

namespace vlrsdk {

class GltfExporter {
public:
    GltfExporter();

    // The snapshot's objects must outlive the exporter.
    void addScene(const trace::SceneSnapshot& scene);

    // Throws StatusError(VLR_ERROR_IO_ERROR) when a file cannot be written;
    // the files at path (a .gltf and its .bin) then stay as they were. Each
    // file is replaced as FileReplacement does; the .bin lies beside the file
    // the .gltf is written to (where a link at path leads), and the .gltf
    // names it by its percent-encoded URI.
    void write(const std::string& path);

    const tinygltf::Model& model() const { return m_model; }

private:
    struct MeshAccessors {
        int positions = -1, normals = -1, uvs = -1, indices = -1;
    };

    // The .gltf text with the buffer in the file bufferUri.
    std::string gltfText(const std::string& bufferUri);
    int addNode(tinygltf::Node node);
    int addMesh(const trace::Mesh& mesh, int material);
    const MeshAccessors& accessorsOf(const trace::Mesh& mesh);
    int addMaterial(const trace::Material* material);
    // `colour`: the texture holds sRGB colours (not data such as normals).
    int addTexture(const trace::Image& image, bool colour);
    int addCamera(const trace::Camera& camera);
    int addLight(const trace::Light& light);
    int addBufferView(const void* data, size_t bytes, int target);
    int addAccessor(int bufferView, int componentType, int type, size_t count);
    void useExtension(const std::string& name);

    tinygltf::Model m_model;
    std::map<const trace::Mesh*, MeshAccessors> m_accessors;
    std::map<std::pair<const trace::Mesh*, int>, int> m_meshes;
    std::map<const trace::Material*, int> m_materials;
    std::map<std::pair<const trace::Image*, bool>, int> m_textures;
};

}  // namespace vlrsdk
