#include "GltfDocument.h"

#include <fstream>
#include <sstream>

#include "HostError.h"

namespace vlr_host {

namespace {

// Keeps the encoded bytes; the add-in decodes the files it is given.
bool keepEncodedImage(tinygltf::Image* image, const int, std::string*, std::string*, int, int,
                      const unsigned char* bytes, int size, void*)
{
    image->image.assign(bytes, bytes + size);
    image->as_is = true;
    return true;
}

bool hasBinaryMagic(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    char magic[4] = {};
    file.read(magic, sizeof magic);
    return file.gcount() == 4 && std::string(magic, 4) == "glTF";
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
    return warning.rfind("File not found : ", 0) == 0 ||
           warning.find("Failed to load external 'uri' for image[") != std::string::npos;
}

}  // namespace

GltfDocument::GltfDocument(const std::filesystem::path& path) : m_path(path)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        throw HostError(ExitStatus::BadInput,
                        "cannot read model " + path.string() + ": " +
                            (std::filesystem::exists(path, error) ? "not a regular file" : "no such file"));
    tinygltf::TinyGLTF reader;
    reader.SetImageLoader(keepEncodedImage, nullptr);
    std::string errors;
    std::string warnings;
    // The content decides, not the name: a .glb starts with "glTF".
    const bool loaded = hasBinaryMagic(path)
                            ? reader.LoadBinaryFromFile(&m_model, &errors, &warnings, path.string())
                            : reader.LoadASCIIFromFile(&m_model, &errors, &warnings, path.string());
    for (const std::string& warning : lines(warnings))
        if (!isAboutImageFile(warning)) m_warnings.push_back(warning);
    if (!loaded) {
        std::string message = "cannot read model " + path.string();
        for (const std::string& line : lines(errors)) message += "\n  " + line;
        if (errors.empty()) message += ": not a glTF file";
        throw HostError(ExitStatus::BadInput, message);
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
