/*
 * Tests how DataScene::convertTextureOverrides and convertTextureOverride turn a texture path set
 * on an uber material parameter into scene entries. Each override yields a path-only image keyed
 * by the path, a type 14 material node that links that image under "data", and a connection from
 * the parameter to that node. The node name joins the material's display name,
 * "material_imageTexture_" and the path, so materials sharing a display name and path share one
 * node. The tests also check that the override and the parameter's value survive conversion, that
 * a second run yields equal entries, and that an existing image at the path is replaced.
 */
#include <gtest/gtest.h>

#include "vlr/DataScene.h"
#include "vlr/MaterialParameters.h"
#include "vlr/TextureOverride.h"

namespace {

using Type = vlr::DataMaterialxValue::Type;

// Starts from the default material and sets only the display name; each test picks the scene key
// on its own.
vlr::DataMaterialx namedMaterial(const std::wstring& name)
{
    vlr::DataMaterialx material = vlr::createDefaultMaterialx();
    material.name = name;
    return material;
}

// The default material has no override, so conversion adds nothing and both path readers return an
// empty string.
TEST(TextureOverride, DefaultMaterialProducesNothing)
{
    vlr::DataScene scene;
    scene.materialxNodes[L"id"] = vlr::createDefaultMaterialx();
    scene.convertTextureOverrides();
    EXPECT_TRUE(scene.images.empty());
    EXPECT_TRUE(scene.materialNodes.empty());
    EXPECT_TRUE(scene.materialxNodes.at(L"id").connectionNodes.empty());
    EXPECT_EQ(vlr::diffuseNormalTexturePath(scene.materialxNodes.at(L"id")), L"");
    EXPECT_EQ(vlr::diffuseColorTexturePath(scene.materialxNodes.at(L"id")), L"");
}

TEST(TextureOverride, DiffuseColorTextureFeedsTheDiffuseColorThroughAnImageTextureNode)
{
    vlr::DataScene scene;
    vlr::DataMaterialx material = namedMaterial(L"Steel");
    material.setTextureOverride(vlr::ParameterDiffuseColorTexture, L"/tex/steel.png");
    // Keyed differently from its display name: the node is named after the display name.
    scene.materialxNodes[L"steel_id"] = material;

    scene.convertTextureOverrides();

    // Display name "Steel" + "material_imageTexture_" + the path; the scene key "steel_id" plays
    // no part.
    const std::wstring nodeName = L"Steelmaterial_imageTexture_/tex/steel.png";
    ASSERT_EQ(scene.images.size(), 1u);
    const vlr::DataImage& image = scene.images.at(L"/tex/steel.png");
    EXPECT_EQ(image.path, L"/tex/steel.png");
    // The image holds only its path: no pixels and zero size, with a component type of 1 and 4
    // components.
    EXPECT_TRUE(image.pixels.empty());
    EXPECT_EQ(image.componentType, 1u);
    EXPECT_EQ(image.numComponents, 4u);
    EXPECT_EQ(image.width, 0u);
    EXPECT_EQ(image.height, 0u);

    ASSERT_EQ(scene.materialNodes.size(), 1u);
    const vlr::DataMaterialNode& node = scene.materialNodes.at(nodeName);
    EXPECT_EQ(node.type, 14u);
    EXPECT_EQ(node.name, nodeName);
    ASSERT_EQ(node.imageLinks.size(), 1u);
    EXPECT_EQ(node.imageLinks.at(L"data"), L"/tex/steel.png");
    EXPECT_TRUE(node.floatInputs.empty() && node.uintInputs.empty() && node.nodeLinks.empty());

    const vlr::DataMaterialx& converted = scene.materialxNodes.at(L"steel_id");
    ASSERT_EQ(converted.connectionNodes.size(), 1u);
    // The diffuse colour override ends up as a link under 0x100.
    EXPECT_EQ(converted.connectionNodes.at(0x100), nodeName);
    // The colour stays, but readers now see the link; the override stays too.
    EXPECT_EQ(converted.double4Values.at(0x100), (vlr::Double4{1, 1, 1, 1}));
    // getValue reports a ConnectionNode although the double4 is still stored, so the link takes
    // precedence for readers.
    EXPECT_TRUE(converted.getValue(0x100).first.isTypeOf(Type::ConnectionNode));
    EXPECT_EQ(vlr::diffuseColorTexturePath(converted), L"/tex/steel.png");
}

TEST(TextureOverride, ConvertedParameterKeepsReportingItsOverrideAndGainsAValue)
{
    vlr::DataScene scene;
    vlr::DataMaterialx material = namedMaterial(L"M");
    material.setTextureOverride(0x103, L"n.png");
    scene.materialxNodes[L"m"] = material;
    // Before conversion, an override alone does not count as a value.
    ASSERT_FALSE(scene.materialxNodes.at(L"m").hasValue(0x103));

    scene.convertTextureOverrides();

    const vlr::DataMaterialx& converted = scene.materialxNodes.at(L"m");
    EXPECT_TRUE(converted.hasValue(0x103));
    // After conversion the parameter has a value and still returns the same override path, which
    // diffuseNormalTexturePath also reads.
    EXPECT_EQ(converted.getValue(0x103).first.getTextureOverride(), L"n.png");
    EXPECT_EQ(vlr::diffuseNormalTexturePath(converted), L"n.png");
}

TEST(TextureOverride, OneBumpMapPathUnderFourParametersGivesOneNodeAndFourLinks)
{
    vlr::DataScene scene;
    vlr::DataMaterialx material = namedMaterial(L"M");
    for (std::uint32_t id : {0x103u, 0x10Cu, 0x111u, 0x11Cu}) material.setTextureOverride(id, L"bump.png");
    scene.materialxNodes[L"m"] = material;

    scene.convertTextureOverrides();
    // A copy taken after the first run is compared with the scene after the second, so repeating
    // the conversion adds no images, nodes or links.
    const vlr::DataScene once = scene;
    scene.convertTextureOverrides();  // a second run writes equal entries

    for (const vlr::DataScene* s : {&once, static_cast<const vlr::DataScene*>(&scene)}) {
        EXPECT_EQ(s->images.size(), 1u);
        ASSERT_EQ(s->materialNodes.size(), 1u);
        const auto& links = s->materialxNodes.at(L"m").connectionNodes;
        EXPECT_EQ(links.size(), 4u);
        for (const auto& [id, node] : links) EXPECT_EQ(node, L"Mmaterial_imageTexture_bump.png") << id;
    }
}

TEST(TextureOverride, NodesAreSharedByDisplayNameAndPath)
{
    vlr::DataScene scene;
    vlr::DataMaterialx first = namedMaterial(L"Same");
    first.setTextureOverride(0x103, L"a.png");
    first.setTextureOverride(0x10C, L"b.png");
    vlr::DataMaterialx second = namedMaterial(L"Same");
    second.setTextureOverride(0x103, L"a.png");
    vlr::DataMaterialx third = namedMaterial(L"Same");
    third.setTextureOverride(0x103, L"c.png");
    scene.materialxNodes[L"1"] = first;
    scene.materialxNodes[L"2"] = second;
    scene.materialxNodes[L"3"] = third;

    scene.convertTextureOverrides();

    // Three distinct display name and path pairs: Same with a.png, Same with b.png and Same with
    // c.png.
    EXPECT_EQ(scene.materialNodes.size(), 3u);  // Same+a, Same+b, Same+c
    EXPECT_EQ(scene.images.size(), 3u);
    EXPECT_EQ(scene.materialxNodes.at(L"1").connectionNodes.at(0x103),
              scene.materialxNodes.at(L"2").connectionNodes.at(0x103));
    EXPECT_NE(scene.materialxNodes.at(L"1").connectionNodes.at(0x103),
              scene.materialxNodes.at(L"1").connectionNodes.at(0x10C));
    EXPECT_NE(scene.materialxNodes.at(L"1").connectionNodes.at(0x103),
              scene.materialxNodes.at(L"3").connectionNodes.at(0x103));
}

TEST(TextureOverride, AnExistingImageEntryIsReplacedByThePathOnlyImage)
{
    vlr::DataScene scene;
    vlr::DataImage pixels;
    pixels.pixels = {1, 2, 3, 4};
    pixels.width = pixels.height = 1;
    scene.images[L"p.png"] = pixels;
    vlr::DataMaterialx material = namedMaterial(L"M");

    // Called directly on a material that is not in the scene: the link is written into the
    // material passed in and the image into the scene.
    vlr::convertTextureOverride(material, 0x104, L"p.png", scene);

    const vlr::DataImage& image = scene.images.at(L"p.png");
    EXPECT_TRUE(image.pixels.empty());
    EXPECT_EQ(image.width, 0u);
    EXPECT_EQ(image.path, L"p.png");
    EXPECT_EQ(material.connectionNodes.at(0x104), L"Mmaterial_imageTexture_p.png");
}

}  // namespace
