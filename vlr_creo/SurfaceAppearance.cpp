#include "vlr_creo/SurfaceAppearance.h"

#include <cstring>
#include <optional>

#include "protk/ProVisibleAppearance.h"
#include "vlr/MaterialParameters.h"
#include "vlr/TextureOverride.h"
#include "vlr_creo/CreoException.h"
#include "vlr_creo/Log.h"
#include "vlr_creo/TextConversion.h"

namespace vlr_creo {

namespace {

constexpr const wchar_t* kDescription = L"VLR Material (converted)";
constexpr const wchar_t* kKeywords = L"VLR";
// The host's status for a surface that has no appearance of its own.
constexpr int kNoAppearanceOfItsOwn = PRO_TK_NOT_EXIST;

// Uber parameters written back.
constexpr std::uint32_t kDiffuseWeight = 0x101;
constexpr std::uint32_t kTransparency = 0x125;

constexpr std::size_t kLongestText = PRO_VISIBLE_TEXT_SIZE - 1;

// UTF-16 of the text, cut to what a host field holds (never between the two
// halves of a pair), always terminated.
void copyText(const std::wstring& text, char16_t (&field)[PRO_VISIBLE_TEXT_SIZE])
{
    std::size_t length = 0;
    for (const wchar_t c : text) {
        const auto code = static_cast<std::uint32_t>(c);
        const bool pair = code > 0xFFFF && code <= 0x10FFFF;
        if (length + (pair ? 2 : 1) > kLongestText) break;
        if (pair) {
            field[length++] = static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
            field[length++] = static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            field[length++] = code > 0x10FFFF ? u'\uFFFD' : static_cast<char16_t>(code);
        }
    }
    field[length] = u'\0';
}

// The path in the host's narrow encoding (UTF-8); nothing when it cannot be
// written as such or does not fit the host's field.
std::optional<std::string> narrowTexturePath(const std::wstring& path)
{
    for (const wchar_t c : path) {
        const auto code = static_cast<std::uint32_t>(c);
        if (code == 0 || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return std::nullopt;
    }
    std::string narrow = toUtf8String(path);
    if (narrow.size() > kLongestText) return std::nullopt;
    return narrow;
}

// Empty when the material has no value under the id or the path cannot be
// written back (logged).
std::string texturePathToWrite(const vlr::DataMaterialx& material, std::uint32_t id,
                               std::wstring (*path)(const vlr::DataMaterialx&))
{
    if (!material.hasValue(id)) return {};
    const std::wstring wide = path(material);
    if (wide.empty()) return {};
    const std::optional<std::string> narrow = narrowTexturePath(wide);
    if (!narrow) {
        logError(L"Texture path left out of the host appearance (too long or not representable): " + wide);
        return {};
    }
    return *narrow;
}

void copyPath(const std::string& path, char (&field)[PRO_VISIBLE_TEXT_SIZE])
{
    std::memcpy(field, path.c_str(), path.size() + 1);
}

}  // namespace

vlr::Double4 double4OrDefault(const vlr::DataMaterialx& material, std::uint32_t id,
                              const vlr::Double4& fallback)
{
    const auto [value, found] = material.getValue(id);
    if (!found || !value.isTypeOf(vlr::DataMaterialxValue::Type::Double4)) return fallback;
    return value.getDouble4();
}

void writeSurfaceAppearance(const SelectedSurface& surface, const std::wstring& materialId,
                            const vlr::DataMaterialx& material)
{
    const vlr::Double4 color = double4OrDefault(material, vlr::ParameterDiffuseColor, {1.0, 1.0, 1.0, 1.0});
    const double weight = double4OrDefault(material, kDiffuseWeight, {1.0, 1.0, 1.0, 1.0})[0];
    const double transparency = double4OrDefault(material, kTransparency, {0.0, 0.0, 0.0, 1.0})[0];
    const std::string colorPath =
        texturePathToWrite(material, vlr::ParameterDiffuseColor, vlr::diffuseColorTexturePath);
    const std::string normalPath =
        texturePathToWrite(material, vlr::ParameterDiffuseNormal, vlr::diffuseNormalTexturePath);

    // The host's calls take the item as a mutable pointer.
    ProAsmitem item = surface.assemblyItem;

    ProAppearanceProps appearance{};
    const int found = ProMdlVisibleSideAppearancepropsGet(&item, 0, &appearance);
    if (found == kNoAppearanceOfItsOwn)
        appearance = ProAppearanceProps{};
    else
        checkProStatus(found);
    appearance.ambient = 0.0;
    appearance.diffuse = weight;
    appearance.transparency = transparency;
    appearance.color_rgb[0] = color[0];
    appearance.color_rgb[1] = color[1];
    appearance.color_rgb[2] = color[2];
    copyText(materialId, appearance.name);
    copyText(material.name, appearance.label);
    copyText(kDescription, appearance.description);
    copyText(kKeywords, appearance.keywords);
    checkProStatus(ProMdlVisibleSideAppearancepropsSet(&item, 0, &appearance));

    ProTextureProps textures{};
    if (ProMdlVisibleSideTexturepropsGet(&item, 0, &textures) != 0) textures = ProTextureProps{};
    if (!colorPath.empty()) copyPath(colorPath, textures.color_path);
    if (!normalPath.empty()) copyPath(normalPath, textures.bump_path);
    checkProStatus(ProMdlVisibleSideTexturepropsSet(&item, 0, &textures));
}

}  // namespace vlr_creo
