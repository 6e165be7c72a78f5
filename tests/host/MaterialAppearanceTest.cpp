// glTF materials as host appearances: which parameter set, and the values
// the add-in reads from it.
#include <gtest/gtest.h>

#include "MaterialAppearance.h"

namespace vlr_host {
namespace {

// Scans advancedParameters in order and returns the first entry with a matching id, or nullptr
// when none matches; the tests below that dereference it without an ASSERT expect the parameter to
// be present.
const creo_host::AdvancedParameter* find(const creo_host::Appearance& appearance, int id)
{
    for (const auto& parameter : appearance.advancedParameters)
        if (parameter.id == id) return &parameter;
    return nullptr;
}

// Fills only the four given fields; any other MaterialValues field, such as ior, keeps its default
// unless a test sets it afterwards.
MaterialValues values(std::array<double, 3> color, double metallic, double roughness,
                      double transmission = 0.0)
{
    MaterialValues v;
    v.baseColor = color;
    v.metallic = metallic;
    v.roughness = roughness;
    v.transmission = transmission;
    return v;
}

TEST(MaterialAppearanceTest, MatteDielectricUsesTheBasicParameters)
{
    // Metallic 0 with roughness 1 is expected to stay on the basic parameter set: full diffuse and
    // no highlight.
    const auto appearance =
        appearanceOf(values({0.6, 0.5, 0.4}, 0.0, 1.0), L"paint", std::nullopt, std::nullopt);
    EXPECT_FALSE(appearance.advanced);
    EXPECT_EQ(appearance.name, L"paint");
    EXPECT_EQ(appearance.color, (std::array<double, 3>{0.6, 0.5, 0.4}));
    EXPECT_EQ(appearance.diffuse, 1.0);
    EXPECT_EQ(appearance.highlight, 0.0);
}

TEST(MaterialAppearanceTest, MetalReflectsItsColourWithTheGlossOfItsRoughness)
{
    const auto appearance =
        appearanceOf(values({0.9, 0.6, 0.2}, 1.0, 0.3), L"brass", std::nullopt, std::nullopt);
    ASSERT_TRUE(appearance.advanced);
    // A zero flag would make the add-in replace the reflection with a mirror.
    EXPECT_EQ(appearance.advancedFlag, 1);
    ASSERT_TRUE(find(appearance, AdvancedId::ReflectionMetal));
    EXPECT_EQ(find(appearance, AdvancedId::ReflectionMetal)->flag, 1);
    EXPECT_EQ(find(appearance, AdvancedId::ReflectionColor)->values, (std::array<double, 3>{0.9, 0.6, 0.2}));
    // Roughness 0.3 is expected to come out as gloss 0.7, so a rougher metal reads as less glossy.
    EXPECT_DOUBLE_EQ(find(appearance, AdvancedId::ReflectionGloss)->values[0], 0.7);
    // The diffuse weight is expected to be 0 because a metal's colour is carried by its
    // reflection.
    EXPECT_DOUBLE_EQ(find(appearance, AdvancedId::DiffuseWeight)->values[0], 0.0);
}

TEST(MaterialAppearanceTest, GlassLetsMostLightThroughAndKeepsItsIndex)
{
    MaterialValues glass = values({0.9, 0.95, 1.0}, 0.0, 0.05, 1.0);
    glass.ior = 1.52;
    const auto appearance = appearanceOf(glass, L"glass", std::nullopt, std::nullopt);
    ASSERT_TRUE(appearance.advanced);
    EXPECT_DOUBLE_EQ(find(appearance, AdvancedId::Transparency)->values[0], kTransmissionPassing);
    EXPECT_DOUBLE_EQ(find(appearance, AdvancedId::RefractionIor)->values[0], 1.52);
    // Glass is expected to reflect white with the metal flag cleared, not its own tint of (0.9,
    // 0.95, 1.0).
    EXPECT_EQ(find(appearance, AdvancedId::ReflectionMetal)->flag, 0);
    EXPECT_EQ(find(appearance, AdvancedId::ReflectionColor)->values, (std::array<double, 3>{1.0, 1.0, 1.0}));
}

TEST(MaterialAppearanceTest, TexturesBecomeTheSurfacesColourTextureAndBumpMap)
{
    // Both textures are given as filesystem paths and are expected to come back unchanged as wide
    // strings.
    const auto appearance =
        appearanceOf(values({1, 1, 1}, 0.0, 1.0), L"label", std::filesystem::path("/m/label.png"),
                     std::filesystem::path("/m/bumps.png"));
    ASSERT_TRUE(appearance.colorTexture && appearance.bumpTexture);
    EXPECT_EQ(appearance.colorTexture->path, L"/m/label.png");
    EXPECT_EQ(appearance.bumpTexture->path, L"/m/bumps.png");
}

TEST(MaterialAppearanceTest, NamesAreUniqueAndFitTheHost)
{
    tinygltf::Model model;
    // Material 2 is left unnamed, so it should fall back to "material" plus its index; the second
    // "steel" must be renamed, and the 400-character name must be cut below PRO_AR_TEXT_SIZE.
    model.materials.resize(4);
    model.materials[0].name = "steel";
    model.materials[1].name = "steel";
    model.materials[3].name = std::string(400, 'x');
    const std::vector<std::wstring> names = appearanceNames(model);
    ASSERT_EQ(names.size(), 4u);
    EXPECT_EQ(names[0], L"steel");
    EXPECT_NE(names[1], names[0]);
    EXPECT_EQ(names[2], L"material 2");
    EXPECT_LT(names[3].size(), static_cast<std::size_t>(PRO_AR_TEXT_SIZE));
}

}  // namespace
}  // namespace vlr_host
