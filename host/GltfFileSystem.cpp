#include "GltfFileSystem.h"

#include <exception>
#include <filesystem>

#include "HostLimits.h"
#include "RegularFile.h"

namespace vlr_host {

namespace {

// Anything that exists counts: reading it then says what is wrong with it,
// where "not found" would mislead.
bool fileExists(const std::string& path, void*)
{
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

// URIs are paths as they stand: no home folder or variable is expanded.
std::string expandFilePath(const std::string& path, void*)
{
    return path;
}

bool readWholeFile(std::vector<unsigned char>* out, std::string* error, const std::string& path, void*)
{
    try {
        *out = readRegularFile(path, kLargestModelFile);
        return true;
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return false;
    }
}

bool refuseToWrite(std::string* error, const std::string&, const std::vector<unsigned char>&, void*)
{
    if (error) *error = "the host program writes no model files";
    return false;
}

}  // namespace

tinygltf::FsCallbacks boundedFileSystem()
{
    return tinygltf::FsCallbacks{fileExists, expandFilePath, readWholeFile, refuseToWrite, nullptr};
}

}  // namespace vlr_host
