// The image files behind a model's textures. The add-in reads textures
// from files named by the host's surface properties: an external image is
// named where it lies; an image embedded in the model is written to a
// private temporary folder, which its owner removes. Every image is checked
// first (ImageCheck.h): one the renderer could not decode is left out with
// a warning.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "GltfDocument.h"

namespace vlr_host {

class TextureFiles {
public:
    // Embedded images are written to temporaryDirectory (empty: none could
    // be made, and a model with embedded images cannot be shown).
    TextureFiles(const GltfDocument& document, std::filesystem::path temporaryDirectory);
    TextureFiles(const TextureFiles&) = delete;
    TextureFiles& operator=(const TextureFiles&) = delete;

    // The file of a glTF texture's image; none when the texture has no image
    // the add-in could read (a warning says why). A missing external file is
    // still named: the add-in skips it, as it does for the CAD host. Throws
    // HostError (BadInput) when an embedded image cannot be written.
    std::optional<std::filesystem::path> fileOf(int textureIndex);

    // Warnings gathered so far, each once.
    const std::vector<std::string>& warnings() const { return m_warnings; }

private:
    std::optional<std::filesystem::path> resolveImage(int imageIndex);
    std::filesystem::path writeEmbedded(int imageIndex, const std::string& extension);
    void warn(const std::string& message);

    const GltfDocument& m_document;
    std::map<int, std::optional<std::filesystem::path>> m_images;
    std::filesystem::path m_temporaryDirectory;
    std::vector<std::string> m_warnings;
};

}  // namespace vlr_host
