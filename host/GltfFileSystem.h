// The file access the glTF reader gets for the buffers and images a model
// names: only regular files of bounded size are read (see RegularFile.h),
// only in the model's own folder (the reader would otherwise look for a
// file it misses there in the working folder too), and nothing is written.
// A URI that is an absolute path or a file: URI is refused with that reason
// (joined to the folder, it would name no file and read as "not found").
// The files read are kept, so that the run can tell them from its output.
#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <tiny_gltf.h>

namespace vlr_host {

class GltfFileSystem {
public:
    // modelDirectory: the folder relative URIs start from (empty: the
    // working folder).
    explicit GltfFileSystem(const std::filesystem::path& modelDirectory);
    GltfFileSystem(const GltfFileSystem&) = delete;
    GltfFileSystem& operator=(const GltfFileSystem&) = delete;

    // The folder to hand the reader as its base directory.
    const std::string& baseDirectory() const { return m_baseDirectory; }
    // Callbacks that refer to this object, which must outlive their use.
    tinygltf::FsCallbacks callbacks();
    // The files the reader has read so far, as it named them.
    const std::vector<std::filesystem::path>& filesRead() const { return m_filesRead; }

    // Why a URI (percent-decoded) is not read, if it is not: it names a file
    // outside the model's folder by an absolute path or a file: URI.
    static std::optional<std::string> refusedUri(const std::string& uri);
    // The start of the reader's message about such a URI.
    static const char* const kRefusedUriText;

private:
    static bool fileExists(const std::string& path, void* self);
    static std::string expandFilePath(const std::string& path, void* self);
    static bool readWholeFile(std::vector<unsigned char>* out, std::string* error, const std::string& path,
                              void* self);
    static bool refuseToWrite(std::string* error, const std::string& path,
                              const std::vector<unsigned char>& bytes, void* self);

    bool isBesideModel(const std::string& path) const;

    std::string m_baseDirectory;
    // What every path the reader builds from the base directory starts with.
    std::string m_prefix;
    std::vector<std::filesystem::path> m_filesRead;
    // URIs seen that are refused, as expandFilePath hands them on.
    std::set<std::string> m_refusedUris;
};

}  // namespace vlr_host
