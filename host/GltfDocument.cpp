#include "GltfDocument.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <sstream>

#include "GlbChunks.h"
#include "GltfFileSystem.h"
#include "GltfRanges.h"
#include "HostError.h"
#include "HostLimits.h"
#include "JsonNesting.h"
#include "QuotedWord.h"
#include "RegularFile.h"
#include "RequiredExtensions.h"
#include "SceneTriangleCount.h"

namespace vlr_host {

namespace {

// Keeps the encoded bytes; the add-in decodes the files it is given. The
// reader hands over an image in a buffer view without checking the view
// against its buffer: that is done here, on the model being read, before a
// byte is touched.
bool keepEncodedImage(tinygltf::Image* image, const int index, std::string* error, std::string*, int, int,
                      const unsigned char* bytes, int size, void* modelBeingRead)
{
    const auto& model = *static_cast<const tinygltf::Model*>(modelBeingRead);
    if (image->bufferView >= 0) {
        const auto fits = [&] {
            if (static_cast<std::size_t>(image->bufferView) >= model.bufferViews.size()) return false;
            const tinygltf::BufferView& view = model.bufferViews[image->bufferView];
            if (view.buffer < 0 || static_cast<std::size_t>(view.buffer) >= model.buffers.size())
                return false;
            const std::size_t bufferSize = model.buffers[view.buffer].data.size();
            return size >= 0 && view.byteOffset <= bufferSize &&
                   view.byteLength <= bufferSize - view.byteOffset;
        };
        if (!fits()) {
            if (error)
                *error +=
                    "image[" + std::to_string(index) + "]'s buffer view reaches past the end of its buffer\n";
            return false;
        }
    }
    image->image.assign(bytes, bytes + size);
    image->as_is = true;
    return true;
}

bool hasBinaryMagic(const std::vector<unsigned char>& bytes)
{
    return bytes.size() >= 4 && bytes[0] == 'g' && bytes[1] == 'l' && bytes[2] == 'T' && bytes[3] == 'F';
}

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> result;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        if (!line.empty()) result.push_back(line);
    return result;
}

// The reader's complaints about image files it could not open: the texture
// files are looked up (and reported) by the host itself.
bool isAboutImageFile(const std::string& warning)
{
    // A buffer the reader cannot read is an error, not a warning: a refused
    // URI among the warnings is an image's.
    return warning.rfind("File not found : ", 0) == 0 ||
           warning.find(GltfFileSystem::kRefusedUriText) != std::string::npos ||
           warning.find("Failed to load external 'uri' for image[") != std::string::npos;
}

HostError malformed(const std::string& what)
{
    return HostError(ExitStatus::BadInput, "malformed model: " + what);
}

// The extensions the host carries over, in whole or as far as its
// appearances can. A file that requires any other cannot be shown as its
// author meant, and the reader would only fail later on data it cannot
// decode (compressed geometry) or show wrong colours without a word.
bool isReadExtension(const std::string& name)
{
    static const char* const read[] = {
        "KHR_lights_punctual",   "KHR_materials_transmission", "KHR_materials_ior",
        "KHR_mesh_quantization", "EXT_mesh_gpu_instancing",
    };
    return std::find(std::begin(read), std::end(read), name) != std::end(read);
}

void refuseUnreadRequiredExtensions(const std::filesystem::path& path,
                                    const std::vector<std::string>& required)
{
    std::vector<std::string> unread;
    std::set<std::string> listed;
    for (const std::string& name : required)
        if (!isReadExtension(name) && listed.insert(name).second) unread.push_back(name);
    if (unread.empty()) return;
    // Names come from the file: each is shown escaped and cut, and a file
    // listing thousands is not listed whole.
    constexpr std::size_t kShownNames = 10;
    std::string names;
    for (std::size_t i = 0; i < unread.size() && i < kShownNames; ++i)
        names += (i == 0 ? "" : ", ") + shortened(unread[i], kQuotedCharacters);
    if (unread.size() > kShownNames) names += " and " + std::to_string(unread.size() - kShownNames) + " more";
    throw HostError(ExitStatus::BadInput, "cannot read model " + shownPath(path.string()) + ": it requires " +
                                              (unread.size() == 1 ? "extension " : "extensions ") + names +
                                              ", which vlr_host does not read");
}

// A line of the reader's names what the model names (URIs, names): escaped
// and cut as a quoted word is, with room for the reader's own words and
// the path around it.
std::string readerLine(const std::string& line)
{
    return shortened(line, 3 * kQuotedCharacters);
}

// A model given through a link has its files where the link leads: an
// export through the link writes them there.
std::filesystem::path modelFolder(const std::filesystem::path& path)
{
    std::error_code error;
    if (!std::filesystem::is_symlink(path, error)) return path.parent_path();
    const std::filesystem::path target = std::filesystem::canonical(path, error);
    return error ? path.parent_path() : target.parent_path();
}

}  // namespace

GltfDocument::GltfDocument(const std::filesystem::path& path)
    : m_path(path), m_baseDirectory(modelFolder(path))
{
    const std::string cannotRead = "cannot read model " + shownPath(path.string()) + ": ";
    std::vector<unsigned char> bytes;
    try {
        bytes = readRegularFile(path, kLargestModelFile);
    } catch (const HostError& e) {
        throw HostError(ExitStatus::BadInput, cannotRead + e.what());
    }
    // The content decides, not the name: a .glb starts with "glTF".
    const bool binary = hasBinaryMagic(bytes);
    std::string_view json(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::size_t length = bytes.size();
    if (binary) {
        try {
            const GlbChunks chunks = GlbChunks::of(bytes);
            json = chunks.json;
            length = chunks.length;
        } catch (const HostError& e) {
            throw HostError(ExitStatus::BadInput, cannotRead + e.what());
        }
    }
    if (jsonNestingDepth(json, kDeepestJsonNesting) > kDeepestJsonNesting)
        throw HostError(ExitStatus::BadInput, cannotRead + "its JSON nests arrays and objects more than " +
                                                  std::to_string(kDeepestJsonNesting) + " levels deep");

    // Before the reader: it would fail on data a required extension
    // encodes, and say less.
    refuseUnreadRequiredExtensions(path, requiredExtensions(json));
    // Before the reader loads the buffers: a model beyond the triangle limit
    // is refused from its accessors' counts, none of its data read.
    if (sceneTriangleCount(json) > kMostTriangles) throw tooManyTriangles();

    tinygltf::TinyGLTF reader;
    reader.SetImageLoader(keepEncodedImage, &m_model);
    GltfFileSystem files(m_baseDirectory);
    reader.SetFsCallbacks(files.callbacks());
    std::string errors;
    std::string warnings;
    const bool loaded =
        binary ? reader.LoadBinaryFromMemory(&m_model, &errors, &warnings, bytes.data(),
                                             static_cast<unsigned int>(length), files.baseDirectory())
               : reader.LoadASCIIFromString(&m_model, &errors, &warnings, json.data(),
                                            static_cast<unsigned int>(json.size()), files.baseDirectory());
    m_filesRead.push_back(path);
    m_filesRead.insert(m_filesRead.end(), files.filesRead().begin(), files.filesRead().end());
    for (const std::string& warning : lines(warnings))
        if (!isAboutImageFile(warning)) m_warnings.push_back(readerLine(warning));
    if (!loaded) {
        std::string message = "cannot read model " + shownPath(path.string());
        for (const std::string& line : lines(errors)) message += "\n  " + readerLine(line);
        if (errors.empty()) message += ": not a glTF file";
        throw HostError(ExitStatus::BadInput, message);
    }
    checkNodeTree();
    // The reader keeps no trace of a light value that is no number.
    m_lightsOutsideGltfRanges = vlr_host::lightsOutsideGltfRanges(json);
}

void GltfDocument::checkNodeTree() const
{
    // glTF's nodes form strict trees. A node reached along two ways would be
    // shown once per way, and a chain of such nodes doubles at every level.
    const int nodeCount = static_cast<int>(m_model.nodes.size());
    std::vector<int> parent(m_model.nodes.size(), -1);
    for (int node = 0; node < nodeCount; ++node) {
        for (int child : m_model.nodes[node].children) {
            if (child < 0 || child >= nodeCount)
                throw malformed("node " + std::to_string(node) + " names missing child " +
                                std::to_string(child));
            if (parent[child] >= 0)
                throw malformed("node " + std::to_string(child) + " is listed as a child of node " +
                                std::to_string(parent[child]) + " and of node " + std::to_string(node));
            parent[child] = node;
        }
    }
    for (std::size_t scene = 0; scene < m_model.scenes.size(); ++scene) {
        std::vector<bool> listed(m_model.nodes.size(), false);
        for (int root : m_model.scenes[scene].nodes) {
            if (root < 0 || root >= nodeCount) continue;  // left out when the scene is shown
            if (listed[root])
                throw malformed("scene " + std::to_string(scene) + " lists node " + std::to_string(root) +
                                " twice");
            if (parent[root] >= 0)
                throw malformed("node " + std::to_string(root) + " is a root of scene " +
                                std::to_string(scene) + " and a child of node " +
                                std::to_string(parent[root]));
            listed[root] = true;
        }
    }
}

std::vector<int> GltfDocument::rootNodes() const
{
    const int nodeCount = static_cast<int>(m_model.nodes.size());
    if (!m_model.scenes.empty()) {
        const int scene =
            m_model.defaultScene >= 0 && m_model.defaultScene < static_cast<int>(m_model.scenes.size())
                ? m_model.defaultScene
                : 0;
        std::vector<int> roots;
        for (int node : m_model.scenes[scene].nodes)
            if (node >= 0 && node < nodeCount) roots.push_back(node);
        return roots;
    }
    std::vector<bool> isChild(m_model.nodes.size(), false);
    for (const tinygltf::Node& node : m_model.nodes)
        for (int child : node.children)
            if (child >= 0 && child < nodeCount) isChild[child] = true;
    std::vector<int> roots;
    for (int node = 0; node < nodeCount; ++node)
        if (!isChild[node]) roots.push_back(node);
    return roots;
}

}  // namespace vlr_host
