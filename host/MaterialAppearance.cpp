/*
 * MaterialValues::of reads a tinygltf material into clamped values starting from glTF's defaults,
 * and appends a warning for each part it drops. appearanceOf turns those values and the resolved
 * texture files into a creo_host Appearance: basic parameters for matte opaque dielectrics, an
 * advanced parameter list otherwise. appearanceNames gives each material a unique name no longer
 * than kLongestName before any suffix, never reusing the default appearance's name.
 */
#include "MaterialAppearance.h"

#include <algorithm>
#include <set>

#include "QuotedWord.h"
#include "WideText.h"

namespace vlr_host {

namespace {

double clampUnit(double value)
{
    return std::clamp(value, 0.0, 1.0);
}

double numberOf(const tinygltf::Value& object, const char* key, double fallback)
{
    // A missing key, a non-object extension or a non-number value all give the fallback, so a
    // malformed extension reads as its default.
    if (!object.IsObject() || !object.Has(key)) return fallback;
    const tinygltf::Value& value = object.Get(key);
    return value.IsNumber() ? value.GetNumberAsDouble() : fallback;
}

const tinygltf::Value* extension(const tinygltf::Material& material, const char* name)
{
    const auto found = material.extensions.find(name);
    return found == material.extensions.end() ? nullptr : &found->second;
}

bool usesTextureTransform(const tinygltf::ExtensionMap& extensions)
{
    return extensions.count("KHR_texture_transform") != 0;
}

// Texts of PRO_AR_TEXT_SIZE characters or more are refused by the host.
constexpr std::size_t kLongestName = 200;

}  // namespace

MaterialValues MaterialValues::of(const tinygltf::Material& material, std::vector<std::string>& warnings)
{
    // Unnamed materials are labelled "(unnamed)"; other names are shortened to kQuotedCharacters
    // for the warning text.
    const std::string label =
        "material " + (material.name.empty() ? "(unnamed)" : shortened(material.name, kQuotedCharacters));
    const tinygltf::PbrMetallicRoughness& pbr = material.pbrMetallicRoughness;
    MaterialValues values;
    // Only the first three factors are read, and a short array leaves the rest at 1.0: [0.2, 0.4]
    // gives (0.2, 0.4, 1.0).
    for (int i = 0; i < 3 && i < static_cast<int>(pbr.baseColorFactor.size()); ++i)
        values.baseColor[i] = clampUnit(pbr.baseColorFactor[i]);
    // Alpha counts only under BLEND; MASK and OPAQUE keep opacity 1.
    if (material.alphaMode == "BLEND" && pbr.baseColorFactor.size() == 4)
        values.opacity = clampUnit(pbr.baseColorFactor[3]);
    values.metallic = clampUnit(pbr.metallicFactor);
    values.roughness = clampUnit(pbr.roughnessFactor);
    values.baseColorTexture = pbr.baseColorTexture.index;
    values.normalTexture = material.normalTexture.index;
    if (const tinygltf::Value* transmission = extension(material, "KHR_materials_transmission"))
        values.transmission = clampUnit(numberOf(*transmission, "transmissionFactor", 0.0));
    if (const tinygltf::Value* ior = extension(material, "KHR_materials_ior"))
        values.ior = std::max(1.0, numberOf(*ior, "ior", 1.5));

    const auto& emissive = material.emissiveFactor;
    // Any positive emissive channel or an emissive texture triggers the warning; zero or negative
    // factors alone do not.
    if (std::any_of(emissive.begin(), emissive.end(), [](double c) { return c > 0.0; }) ||
        material.emissiveTexture.index >= 0)
        warnings.push_back(label + ": emission is not carried by host appearances; ignored");
    if (pbr.metallicRoughnessTexture.index >= 0)
        warnings.push_back(label + ": metallic-roughness texture ignored; its factors apply");
    if (pbr.baseColorTexture.index >= 0 &&
        (pbr.baseColorTexture.texCoord != 0 || usesTextureTransform(pbr.baseColorTexture.extensions)))
        warnings.push_back(label +
                           ": base colour texture uses a second texture coordinate set "
                           "or a texture transform; the first set applies untransformed");
    return values;
}

creo_host::Appearance appearanceOf(const MaterialValues& values, const std::wstring& name,
                                   const std::optional<std::filesystem::path>& colorTexture,
                                   const std::optional<std::filesystem::path>& normalTexture)
{
    using creo_host::AdvancedParameter;
    creo_host::Appearance appearance;
    appearance.name = name;
    appearance.label = name;
    appearance.description = L"glTF material";
    appearance.keywords = L"glTF";
    appearance.color = values.baseColor;
    if (colorTexture) appearance.colorTexture = creo_host::Texture{wideFromUtf8(colorTexture->string())};
    if (normalTexture) appearance.bumpTexture = creo_host::Texture{wideFromUtf8(normalTexture->string())};

    // Transparency is the larger of what alpha lets through and 0.9 of the transmission: opacity
    // 0.7 with transmission 0.5 gives max(0.3, 0.45) = 0.45.
    const double transparency = std::max(1.0 - values.opacity, kTransmissionPassing * values.transmission);
    // For example, metallic 0, roughness 1, opacity 1 and no transmission take the basic path. Any
    // metallic above 0, or roughness below 0.9, goes advanced.
    const bool matte = values.metallic == 0.0 && values.roughness >= 0.9 && transparency == 0.0;
    if (matte) {
        // A plain painted or raw surface: diffuse only, no highlight.
        appearance.diffuse = 1.0;
        appearance.highlight = 0.0;
        return appearance;
    }

    // At metallic 0.5 or more, the base colour tints the reflection and the metal flag is set;
    // below it, the reflection stays white.
    const bool metal = values.metallic >= 0.5;
    const double gloss = 1.0 - values.roughness;
    const auto& base = values.baseColor;
    appearance.advanced = true;
    // 1: the appearance's own reflection values apply (0 would make the
    // add-in mirror the diffuse colour).
    appearance.advancedFlag = 1;
    // The diffuse weight falls as metallic rises: metallic 0.3 gives 0.7.
    appearance.advancedParameters = {
        AdvancedParameter::triple(AdvancedId::DiffuseColor, base[0], base[1], base[2]),
        AdvancedParameter::scalar(AdvancedId::DiffuseWeight, 1.0 - values.metallic),
        AdvancedParameter::scalar(AdvancedId::ReflectionWeight, 1.0),
        metal ? AdvancedParameter::triple(AdvancedId::ReflectionColor, base[0], base[1], base[2])
              : AdvancedParameter::triple(AdvancedId::ReflectionColor, 1.0, 1.0, 1.0),
        AdvancedParameter::scalar(AdvancedId::ReflectionGloss, gloss),
        AdvancedParameter::flagValue(AdvancedId::ReflectionMetal, metal ? 1 : 0),
    };
    if (transparency > 0.0)
        appearance.advancedParameters.push_back(
            AdvancedParameter::scalar(AdvancedId::Transparency, transparency));
    // Refraction parameters come only with transmission; a blended alpha alone yields Transparency
    // without them.
    if (values.transmission > 0.0) {
        appearance.advancedParameters.push_back(
            AdvancedParameter::triple(AdvancedId::RefractionColor, base[0], base[1], base[2]));
        appearance.advancedParameters.push_back(
            AdvancedParameter::scalar(AdvancedId::RefractionGloss, gloss));
        appearance.advancedParameters.push_back(
            AdvancedParameter::scalar(AdvancedId::RefractionIor, values.ior));
    }
    return appearance;
}

std::vector<std::wstring> appearanceNames(const tinygltf::Model& model)
{
    std::vector<std::wstring> names;
    // Seeding the set with the default name keeps a material from taking the name given to
    // primitives without one.
    std::set<std::wstring> taken = {defaultAppearanceName()};
    for (std::size_t i = 0; i < model.materials.size(); ++i) {
        std::wstring name = wideFromUtf8(model.materials[i].name);
        if (name.empty()) name = L"material " + std::to_wstring(i);
        // Truncating before the clash check means two names that share their first kLongestName
        // characters collide and one gets a suffix.
        if (name.size() > kLongestName) name.resize(kLongestName);
        // The suffix starts at the material's index and counts up until the name is free.
        // Materials 0 and 1 both named "Steel" become "Steel" and "Steel (1)".
        for (std::size_t suffix = i; taken.count(name); ++suffix)
            name = name.substr(0, kLongestName) + L" (" + std::to_wstring(suffix) + L")";
        taken.insert(name);
        names.push_back(name);
    }
    return names;
}

const std::wstring& defaultAppearanceName()
{
    // A function-local static, built on the first call and returned by reference to every caller.
    static const std::wstring name = L"glTF default material";
    return name;
}

}  // namespace vlr_host
