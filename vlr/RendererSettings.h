// The settings a Renderer is made with, and the per-user settings file that
// keeps them: a wide-character text archive stored as 16-bit little-endian
// code units.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace vlr {

struct RendererSettings {
    RendererSettings(std::uint32_t creationFlags, double rayCastEpsilon, std::uint32_t maxRecursion,
                     std::uint32_t width, std::uint32_t height, const std::string& shaderCachePath)
        : creationFlags(creationFlags),
          rayCastEpsilon(rayCastEpsilon),
          maxRecursion(maxRecursion),
          width(width),
          height(height),
          shaderCachePath(shaderCachePath)
    {
    }

    // Declaration order is the order in the file.
    std::uint32_t creationFlags;  // one bit per render device
    double rayCastEpsilon;
    std::uint32_t maxRecursion;  // maximum ray bounces
    std::uint32_t width;
    std::uint32_t height;
    std::string shaderCachePath;  // the SDK's cache folder
    bool preview = true;
    bool textureCompression = false;

    // Instantiated for the wide text archives only.
    template <class Archive>
    void serialize(Archive& archive, unsigned int version);
};

// (settings, true) when the file was read; (defaults, false) when nothing
// exists at path. A file that is not a complete settings archive throws.
std::pair<RendererSettings, bool> loadRendererSettings(const std::wstring& path);

// Writes path + "_" and moves it over path only once every byte is written,
// so a failed save never replaces the old file. The "_" file is made afresh:
// a regular file left there by a failed save is removed first (other links
// to it keep their bytes), anything else there refuses the save, and where
// the name + "_" would be too long a short name of its own is used. Only
// nothing or a regular file is replaced: anything else at path throws the
// archive library's output-stream exception naming the path and what is
// there. A symbolic link stays; the file it leads to is replaced, or made
// where the link leads nowhere (its own "_" file beside it). Where that file
// cannot be made in its folder (missing or not writable), the link itself
// is replaced. A replaced file keeps its permission bits, and its
// owner and group where the process may set them. Saves from several
// processes take turns under a lock file beside the file (see SaveLock),
// which stays there.
void saveRendererSettings(const std::wstring& path, const RendererSettings& settings);

}  // namespace vlr
