/*
 * Tests DataMaterialxValue, a tagged value holding a Double4, a uint or a wide string under one of
 * three string tags, and DataMaterialx, which keeps a separate map per kind keyed by numeric id.
 * The tests cover which tag each constructor sets, that a mismatched tag or getter throws
 * vlr::AssertionError, the order in which getValue searches the maps, that hasValue skips texture
 * overrides, that setValue writes only to the map of its tag, and a few lookups in the default
 * material.
 */
#include <gtest/gtest.h>

#include "vlr/Assert.h"
#include "vlr/DataMaterialx.h"
#include "vlr/MaterialParameters.h"

namespace {

using Type = vlr::DataMaterialxValue::Type;

TEST(DataMaterialxValue, ConstructorsSetTagAndPayload)
{
    EXPECT_TRUE(vlr::DataMaterialxValue().isTypeOf(Type::None));
    // A single double fills the first three components and sets the fourth to 1.0.
    EXPECT_EQ(vlr::DataMaterialxValue(0.25).getDouble4(), (vlr::Double4{0.25, 0.25, 0.25, 1.0}));
    EXPECT_EQ(vlr::DataMaterialxValue(vlr::Double4{1, 2, 3, 4}).getDouble4(), (vlr::Double4{1, 2, 3, 4}));
    EXPECT_EQ(vlr::DataMaterialxValue(std::uint32_t{2}).getUint(), 2u);
    EXPECT_EQ(vlr::DataMaterialxValue(Type::ConnectionNode, L"n").getConnectionNode(), L"n");
    EXPECT_EQ(vlr::DataMaterialxValue(Type::ConnectionNodex, L"x").getConnectionNodex(), L"x");
    EXPECT_EQ(vlr::DataMaterialxValue(Type::TextureOverride, L"t.png").getTextureOverride(), L"t.png");
}

TEST(DataMaterialxValue, WrongTagsAreAssertionsThatThrow)
{
    // The string constructor accepts only the three string tags.
    EXPECT_THROW(vlr::DataMaterialxValue(Type::Double4, L"x"), vlr::AssertionError);
    EXPECT_THROW(vlr::DataMaterialxValue(Type::Uint, L"x"), vlr::AssertionError);
    EXPECT_THROW(vlr::DataMaterialxValue(Type::None, L"x"), vlr::AssertionError);

    const vlr::DataMaterialxValue uint(std::uint32_t{1});
    EXPECT_THROW(uint.getDouble4(), vlr::AssertionError);
    EXPECT_THROW(uint.getConnectionNode(), vlr::AssertionError);
    EXPECT_THROW(uint.getConnectionNodex(), vlr::AssertionError);
    EXPECT_THROW(uint.getTextureOverride(), vlr::AssertionError);
    EXPECT_THROW(vlr::DataMaterialxValue(1.0).getUint(), vlr::AssertionError);
}

TEST(DataMaterialx, GetValueSearchesOverridesThenNodeLinksThenUberLinksThenDoublesThenUints)
{
    // Each map holds ids from its own position in the search order onwards,
    // so the id k is found first in map k.
    vlr::DataMaterialx material;
    // id 1 lands in all five maps and id 5 only in the uint map, so id k is first found in map k.
    for (std::uint32_t id = 1; id <= 5; ++id) {
        if (id <= 1) material.setTextureOverride(id, L"texture");
        if (id <= 2) material.setValue(id, vlr::DataMaterialxValue(Type::ConnectionNode, L"node"));
        if (id <= 3) material.setValue(id, vlr::DataMaterialxValue(Type::ConnectionNodex, L"uber"));
        if (id <= 4) material.setValue(id, vlr::DataMaterialxValue(0.5));
        material.setValue(id, vlr::DataMaterialxValue(std::uint32_t{7}));
    }
    const Type expected[] = {Type::TextureOverride, Type::ConnectionNode, Type::ConnectionNodex,
                             Type::Double4, Type::Uint};
    for (std::uint32_t id = 1; id <= 5; ++id) {
        const auto [value, found] = material.getValue(id);
        EXPECT_TRUE(found) << id;
        EXPECT_TRUE(value.isTypeOf(expected[id - 1])) << id;
    }
    // A missing id gives a None value together with false instead of throwing.
    const auto [none, found] = material.getValue(6);
    EXPECT_FALSE(found);
    EXPECT_TRUE(none.isTypeOf(Type::None));
}

TEST(DataMaterialx, HasValueIgnoresTextureOverrides)
{
    vlr::DataMaterialx material;
    material.setTextureOverride(0x103, L"normal.png");
    // An override alone does not count for hasValue, although getValue would find it.
    EXPECT_FALSE(material.hasValue(0x103));
    material.setValue(0x103, vlr::DataMaterialxValue(Type::ConnectionNodex, L"other"));
    EXPECT_TRUE(material.hasValue(0x103));

    // An override beside a value: getValue reports the override, hasValue the value.
    material.setValue(0x100, vlr::DataMaterialxValue(1.0));
    material.setTextureOverride(0x100, L"color.png");
    EXPECT_TRUE(material.hasValue(0x100));
    EXPECT_EQ(material.getValue(0x100).first.getTextureOverride(), L"color.png");
}

TEST(DataMaterialx, SetValueWritesOnlyTheMapOfItsTag)
{
    vlr::DataMaterialx material;
    // Different tags for one id go to different maps, and the second Double4 overwrites the first.
    material.setValue(0x100, vlr::DataMaterialxValue(Type::ConnectionNode, L"node"));
    material.setValue(0x100, vlr::DataMaterialxValue(vlr::Double4{0.1, 0.2, 0.3, 1.0}));
    material.setValue(0x100, vlr::DataMaterialxValue(vlr::Double4{0.4, 0.5, 0.6, 1.0}));

    EXPECT_EQ(material.connectionNodes.at(0x100), L"node");
    EXPECT_EQ(material.double4Values.at(0x100), (vlr::Double4{0.4, 0.5, 0.6, 1.0}));
    // A node link comes before a double in the search order, so getValue returns the node.
    EXPECT_EQ(material.getValue(0x100).first.getConnectionNode(), L"node");

    // Overrides can only be set through setTextureOverride; both rejected calls leave the override
    // map empty.
    EXPECT_THROW(material.setValue(0x100, vlr::DataMaterialxValue(Type::TextureOverride, L"t")),
                 vlr::AssertionError);
    EXPECT_THROW(material.setValue(0x100, vlr::DataMaterialxValue()), vlr::AssertionError);
    EXPECT_TRUE(material.textureOverrides.empty());
}

TEST(DataMaterialx, DefaultMaterialLookups)
{
    const vlr::DataMaterialx material = vlr::createDefaultMaterialx();

    // The default material holds an empty override for 0x103 but no value there, so hasValue is
    // false while getValue finds it.
    EXPECT_FALSE(material.hasValue(0x103));
    const auto [normal, normalFound] = material.getValue(0x103);
    EXPECT_TRUE(normalFound);
    EXPECT_EQ(normal.getTextureOverride(), L"");

    EXPECT_FALSE(material.getValue(0x112).second);
    EXPECT_TRUE(material.getValue(0x112).first.isTypeOf(Type::None));

    // 0x109 holds the uint 1, whereas 0x112 has nothing, so its lookup returns None and false.
    const auto [mode, modeFound] = material.getValue(0x109);
    EXPECT_TRUE(modeFound);
    EXPECT_EQ(mode.getUint(), 1u);
}

}  // namespace
