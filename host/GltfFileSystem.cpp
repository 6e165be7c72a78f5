#include "GltfFileSystem.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "HostLimits.h"
#include "RegularFile.h"

namespace vlr_host {

GltfFileSystem::GltfFileSystem(const std::filesystem::path& modelDirectory)
    : m_baseDirectory(modelDirectory.empty() ? std::string(".") : modelDirectory.string()),
      m_prefix(m_baseDirectory.back() == '/' ? m_baseDirectory : m_baseDirectory + "/")
{
}

tinygltf::FsCallbacks GltfFileSystem::callbacks()
{
    return tinygltf::FsCallbacks{fileExists, expandFilePath, readWholeFile, refuseToWrite, this};
}

const char* const GltfFileSystem::kRefusedUriText = "vlr_host does not read ";

std::optional<std::string> GltfFileSystem::refusedUri(const std::string& uri)
{
    if (!uri.empty() && uri.front() == '/')
        return std::string(kRefusedUriText) +
               "absolute paths: a URI names a file relative to the model's folder";
    std::string scheme = uri.substr(0, 5);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (scheme == "file:")
        return std::string(kRefusedUriText) + "file: URIs: a URI names a file relative to the model's folder";
    return std::nullopt;
}

bool GltfFileSystem::isBesideModel(const std::string& path) const
{
    // The reader joins each URI to the base directory and then to "."; only
    // the first names a file beside the model (for a model in the working
    // folder, both name the same file).
    return path.compare(0, m_prefix.size(), m_prefix) == 0;
}

// Anything that exists counts: reading it then says what is wrong with it,
// where "not found" would mislead.
bool GltfFileSystem::fileExists(const std::string& path, void* self)
{
    const auto& files = *static_cast<const GltfFileSystem*>(self);
    if (files.m_refusedUris.count(path)) return true;
    if (!files.isBesideModel(path)) return false;
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

// URIs are paths as they stand: no home folder or variable is expanded. A
// refused URI is handed on as it stands, so that the reader's message names
// it rather than the folder joined to it.
std::string GltfFileSystem::expandFilePath(const std::string& path, void* self)
{
    auto& files = *static_cast<GltfFileSystem*>(self);
    if (!files.isBesideModel(path)) return path;
    const std::string uri = path.substr(files.m_prefix.size());
    if (!refusedUri(uri)) return path;
    files.m_refusedUris.insert(uri);
    return uri;
}

bool GltfFileSystem::readWholeFile(std::vector<unsigned char>* out, std::string* error,
                                   const std::string& path, void* self)
{
    auto& files = *static_cast<GltfFileSystem*>(self);
    if (files.m_refusedUris.count(path)) {
        if (error) *error = *refusedUri(path);
        return false;
    }
    if (!files.isBesideModel(path)) {
        if (error) *error = "not in the model's folder";
        return false;
    }
    try {
        *out = readRegularFile(path, kLargestModelFile);
        files.m_filesRead.push_back(path);
        return true;
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return false;
    }
}

bool GltfFileSystem::refuseToWrite(std::string* error, const std::string&, const std::vector<unsigned char>&,
                                   void*)
{
    if (error) *error = "the host program writes no model files";
    return false;
}

}  // namespace vlr_host
