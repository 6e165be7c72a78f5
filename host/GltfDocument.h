// A glTF 2.0 file (.gltf with its buffers, or .glb) read into memory. Images
// are kept as their encoded bytes, not decoded: the host hands image files
// to the add-in, which reads them itself. The file and those it names are
// read within the host's limits (HostLimits.h), and the JSON's nesting and
// a GLB's chunk lengths are checked before the reader parses them.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <tiny_gltf.h>

namespace vlr_host {

class GltfDocument {
public:
    // Throws HostError (BadInput) with the reader's message when the file is
    // missing or is not valid glTF, and for a node tree that is not a strict
    // tree (a node listed as a child twice or by two parents, a scene root
    // that is a child), for a malformed list of required extensions, and
    // for a scene of more than kMostTriangles triangles (before the buffers
    // are read).
    // Relative URIs name files in the model's folder only; absolute paths
    // and file: URIs are refused.
    explicit GltfDocument(const std::filesystem::path& path);

    const tinygltf::Model& model() const { return m_model; }
    const std::filesystem::path& path() const { return m_path; }
    // The folder that relative URIs start from: the model file's, where the
    // path leads when it is a symbolic link.
    const std::filesystem::path& baseDirectory() const { return m_baseDirectory; }
    // The reader's warnings (missing external images among them).
    const std::vector<std::string>& warnings() const { return m_warnings; }
    // The model file and the buffer and image files it names that were read.
    const std::vector<std::filesystem::path>& filesRead() const { return m_filesRead; }

    // The lights whose values glTF does not allow, with what is wrong
    // (see lightsOutsideGltfRanges).
    const std::map<int, std::string>& lightsOutsideGltfRanges() const { return m_lightsOutsideGltfRanges; }

    // The root nodes of the file's scene: the default scene, else the first,
    // else every node that is no other node's child.
    std::vector<int> rootNodes() const;

private:
    void checkNodeTree() const;

    std::filesystem::path m_path;
    std::filesystem::path m_baseDirectory;
    tinygltf::Model m_model;
    std::vector<std::string> m_warnings;
    std::vector<std::filesystem::path> m_filesRead;
    std::map<int, std::string> m_lightsOutsideGltfRanges;
};

}  // namespace vlr_host
