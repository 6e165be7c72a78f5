/*
 * Maps a glTF texture index to an image file the renderer can open, or to none with a warning.
 * fileOf checks the texture and its image index, then resolves each image once and caches the
 * result, none included, in m_images. An external image's URI is decoded, checked against refused
 * URIs, by extension and by content, and named by its path. An embedded image is checked by MIME
 * type and content and written into the temporary folder. Warnings collect in m_warnings, each
 * text once.
 */
#include "TextureFiles.h"

#include <algorithm>
#include <cctype>
#include <fstream>

#include "GltfFileSystem.h"
#include "HostError.h"
#include "ImageCheck.h"
#include "QuotedWord.h"

namespace vlr_host {

namespace {

// Image kinds the add-in's renderer can decode, by MIME type and extension.
std::optional<std::string> extensionOfMimeType(const std::string& mimeType)
{
    if (mimeType == "image/png") return ".png";
    if (mimeType == "image/jpeg") return ".jpg";
    if (mimeType == "image/bmp") return ".bmp";
    return std::nullopt;
}

bool isReadableExtension(std::string extension)
{
    // The extension is compared lowercased, so ".PNG" and ".Jpeg" pass; ".hdr" is accepted only
    // here, for external files, since embedded images go by the three MIME types above.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".png" || extension == ".jpg" || extension == ".jpeg" || extension == ".bmp" ||
           extension == ".hdr";
}

// URIs in glTF are percent-encoded.
std::string decodeUri(const std::string& uri)
{
    std::string out;
    for (std::size_t i = 0; i < uri.size(); ++i) {
        // A '%' is decoded only when two hex digits follow it: "a%20b" becomes "a b", while "50%"
        // or "%zz" stay as they are.
        if (uri[i] == '%' && i + 2 < uri.size() && std::isxdigit(static_cast<unsigned char>(uri[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(uri[i + 2]))) {
            out.push_back(static_cast<char>(std::stoi(uri.substr(i + 1, 2), nullptr, 16)));
            i += 2;
        } else {
            out.push_back(uri[i]);
        }
    }
    return out;
}

}  // namespace

TextureFiles::TextureFiles(const GltfDocument& document, std::filesystem::path temporaryDirectory)
    : m_document(document), m_temporaryDirectory(std::move(temporaryDirectory))
{
}

std::optional<std::filesystem::path> TextureFiles::fileOf(int textureIndex)
{
    const tinygltf::Model& model = m_document.model();
    if (textureIndex < 0 || textureIndex >= static_cast<int>(model.textures.size())) {
        warn("texture " + std::to_string(textureIndex) + " does not exist; ignored");
        return std::nullopt;
    }
    const int image = model.textures[textureIndex].source;
    if (image < 0 || image >= static_cast<int>(model.images.size())) {
        warn("texture " + std::to_string(textureIndex) +
             " has no image the renderer can read "
             "(only PNG, JPEG and BMP images are supported); ignored");
        return std::nullopt;
    }
    auto found = m_images.find(image);
    // The result is cached by image index, failures included, so textures sharing one image check
    // it, warn about it and write it only once.
    if (found == m_images.end()) found = m_images.emplace(image, resolveImage(image)).first;
    return found->second;
}

std::optional<std::filesystem::path> TextureFiles::resolveImage(int imageIndex)
{
    const tinygltf::Image& image = m_document.model().images[imageIndex];
    // Names and URIs come from the model: they are shown escaped and cut.
    const std::string label =
        "image " + std::to_string(imageIndex) +
        (image.name.empty() ? "" : " (" + shortened(image.name, kQuotedCharacters) + ")");
    if (!image.uri.empty()) {
        // The URI is decoded before the refusal check, so the check sees the path that is joined
        // and opened, not its encoded form.
        const std::string uri = decodeUri(image.uri);
        if (const std::optional<std::string> refused = GltfFileSystem::refusedUri(uri)) {
            warn(label + ": " + quotedWord(uri) + ": " + *refused + "; the surface renders without it");
            return std::nullopt;
        }
        const std::filesystem::path file = m_document.baseDirectory() / uri;
        // Warnings show the URI cut to kQuotedCharacters, while the file itself is built from the
        // whole decoded URI.
        const std::string shown = (m_document.baseDirectory() / shortened(uri, kQuotedCharacters)).string();
        if (!isReadableExtension(file.extension().string())) {
            warn(label + ": " + shown + " is not a PNG, JPEG, BMP or HDR file; ignored");
            return std::nullopt;
        }
        std::error_code error;
        // Because symlink_status is used, a dangling link counts as present and goes on to the
        // content check, while a status that cannot be read counts as not found. A missing file
        // only warns and falls through to be named.
        if (!std::filesystem::exists(std::filesystem::symlink_status(file, error))) {
            warn("texture file '" + shown + "' not found; the surface renders without it");
        } else if (const std::optional<std::string> problem = imageFileProblem(file)) {
            warn("texture file '" + shown + "': " + *problem + "; the surface renders without it");
            return std::nullopt;
        }
        return std::filesystem::absolute(file, error);
    }
    // Embedded: a data URI or a buffer view, kept as encoded bytes.
    const std::optional<std::string> extension = extensionOfMimeType(image.mimeType);
    if (!extension) {
        warn(label + ": embedded image of type " + quotedWord(image.mimeType) + " cannot be read; ignored");
        return std::nullopt;
    }
    if (image.image.empty()) {
        warn(label + ": embedded image is empty; ignored");
        return std::nullopt;
    }
    // The bytes are checked before writing, so no file is made for an image the renderer would
    // reject.
    if (const std::optional<std::string> problem = imageProblem(image.image)) {
        warn(label + ": embedded image: " + *problem + "; the surface renders without it");
        return std::nullopt;
    }
    return writeEmbedded(imageIndex, *extension);
}

std::filesystem::path TextureFiles::writeEmbedded(int imageIndex, const std::string& extension)
{
    // An empty path means the owner's folder could not be made; only embedded images need it, so
    // external ones still resolve.
    if (m_temporaryDirectory.empty())
        throw HostError(ExitStatus::BadInput,
                        "no temporary folder could be made for the model's embedded textures (TMPDIR)");
    // There is one file per image index, so names never clash in the folder: image 3 of type
    // image/jpeg becomes image3.jpg.
    const std::filesystem::path file =
        m_temporaryDirectory / ("image" + std::to_string(imageIndex) + extension);
    const std::vector<unsigned char>& bytes = m_document.model().images[imageIndex].image;
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) throw HostError(ExitStatus::BadInput, "cannot write the embedded texture " + file.string());
    return file;
}

void TextureFiles::warn(const std::string& message)
{
    // A linear search keeps each text once in first-seen order, for example when the same missing
    // texture index is asked for twice.
    if (std::find(m_warnings.begin(), m_warnings.end(), message) == m_warnings.end())
        m_warnings.push_back(message);
}

}  // namespace vlr_host
