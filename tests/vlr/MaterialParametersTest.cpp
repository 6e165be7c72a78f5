/*
 * Pins down vlr::parameterLabels, the multimap from material parameter id to display label, and
 * the lookups parameterLabel and parameterId that read it. It also pins down
 * createDefaultMaterialx. The expected tables here hold every pair and every default with labels
 * compared exactly as spelt. Any entry the library adds, drops, reorders or respells therefore
 * fails a test.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "vlr/MaterialParameters.h"

namespace {

// One row of the label table. Several rows may share an id, as 0x10A and 0x132 do, and ids 1 and 2
// each recur in the three mode groups.
struct Pair {
    int id;
    std::wstring label;
};

// The label table as users see it, in order, spellings as they stand.
const std::vector<Pair> expectedLabels = {
    {0x100, L"Diffuse Color"},
    {0x7FFFFFFE, L"Diffuse Color Texture"},
    {0x101, L"Diffuse Weigth"},
    {0x102, L"Diffuse Rougness"},
    {0x103, L"Diffuse Normal"},
    {0x104, L"Reflection Color"},
    {0x105, L"Reflection Weigth"},
    {0x106, L"Reflection Rougness"},
    {0x107, L"Reflection Anisotropy"},
    {0x108, L"Reflection Anisotropy Rotation"},
    {0x109, L"Reflection Mode"},
    {0x10A, L"Reflection Ior"},
    {0x10A, L"Reflection Metallness"},
    {0x10C, L"Reflection Normal"},
    {0x10D, L"Refraction Color"},
    {0x10E, L"Refraction Weight"},
    {0x10F, L"Refraction Roghness"},
    {0x110, L"Refraction Ior"},
    {0x111, L"Refraction Normal"},
    {0x112, L"Refraction Thin Surface"},
    {0x113, L"Refraction Absorption Color"},
    {0x114, L"Refraction Absorption Distance"},
    {0x115, L"Refraction Caustics"},
    {0x116, L"Coating Color"},
    {0x117, L"Coating Weight"},
    {0x118, L"Coating Rougness"},
    {0x119, L"Coating Mode"},
    {0x11A, L"Coating Ior"},
    {0x11B, L"Coating Metalness"},
    {0x11C, L"Coating Normal"},
    {0x11D, L"Coating Transmission Color"},
    {0x11E, L"Coating Thickness"},
    {0x11F, L"Sneen"},
    {0x120, L"Sneen Tint"},
    {0x121, L"Sheen Weight"},
    {0x122, L"Emission Color"},
    {0x132, L"Emission Weight"},
    {0x124, L"Emission Mode"},
    {0x125, L"Transparency"},
    {0x126, L"Displacement"},
    {0x127, L"SSS Scatter Color"},
    {0x128, L"SSS Scatter Distance"},
    {0x129, L"SSS Scatter Direction"},
    {0x12A, L"SSS Weigth"},
    {0x12B, L"SSS Multi Scatter"},
    {0x12C, L"Back Scatter Weight"},
    {0x12D, L"Back Scatter Color"},
    {0x12E, L"Blend Color0"},
    {0x12F, L"Blend Color1"},
    {0x130, L"Blend Weight"},
    {0x131, L"Twosided Front Face"},
    {0x132, L"Trwosied Back Face"},
    {0x133, L"Frasnel Schlick Approximation"},
    {0x1, L"Reflection Mode PBR"},
    {0x2, L"Reflection Mode Metalness"},
    {0x1, L"Coating Mode PBR"},
    {0x2, L"Coating Mode Metalness"},
    {0x1, L"Emission Mode Single Sided"},
    {0x2, L"Emission Mode Double Sided"},
};

TEST(MaterialParameters, LabelTableHoldsTheFiftyNinePairsWithEqualIdsInTableOrder)
{
    // 59 entries: 53 parameter labels followed by six mode labels.
    ASSERT_EQ(vlr::parameterLabels.size(), 59u);
    std::set<std::wstring> labels;
    for (const Pair& pair : expectedLabels) {
        labels.insert(pair.label);
        // Every label maps back to its id.
        EXPECT_EQ(vlr::parameterId(pair.label), pair.id) << pair.label;
    }
    // All 59 labels are distinct even though ids repeat, which is what lets parameterId map each
    // label back to one id.
    EXPECT_EQ(labels.size(), 59u);

    // Per id, the multimap keeps the labels in the order of the table.
    for (const Pair& pair : expectedLabels) {
        std::vector<std::wstring> expected;
        for (const Pair& other : expectedLabels)
            if (other.id == pair.id) expected.push_back(other.label);
        std::vector<std::wstring> actual;
        // std::multimap keeps entries with equal keys in insertion order, so id 1 must yield
        // Reflection Mode PBR, Coating Mode PBR and then Emission Mode Single Sided, in that
        // order.
        auto [first, last] = vlr::parameterLabels.equal_range(pair.id);
        for (auto it = first; it != last; ++it) actual.push_back(it->second);
        EXPECT_EQ(actual, expected) << pair.id;
    }
}

TEST(MaterialParameters, LabelOfAnIdIsItsFirstLabel)
{
    const std::vector<Pair> cases = {
        {0x10A, L"Reflection Ior"},
        {0x132, L"Emission Weight"},
        {1, L"Reflection Mode PBR"},
        {2, L"Reflection Mode Metalness"},
        {0x7FFFFFFE, L"Diffuse Color Texture"},
        {0x10B, L"Unkown Material"},
        {0x123, L"Unkown Material"},
        {0, L"Unkown Material"},
        {-1, L"Unkown Material"},
    };
    // parameterLabel returns the first label stored for an id. For example, 0x10A gives Reflection
    // Ior rather than Reflection Metallness. An id with no entry, such as 0x10B, 0x123, 0 or -1,
    // gives Unkown Material.
    for (const Pair& c : cases) EXPECT_EQ(std::wstring(vlr::parameterLabel(c.id)), c.label) << c.id;
}

TEST(MaterialParameters, IdOfALabelComparesExactly)
{
    const std::vector<Pair> cases = {
        {266, L"Reflection Metallness"}, {306, L"Trwosied Back Face"}, {2, L"Coating Mode Metalness"},
        {0, L"diffuse color"},           {0, L"Diffuse Color "},       {0, L""},
        {0, L"Unkown Material"},
    };
    // 266 is 0x10A and 306 is 0x132. Case, trailing spaces and the empty string all miss, giving
    // 0. The fallback label itself is not in the table and also gives 0.
    for (const Pair& c : cases) EXPECT_EQ(vlr::parameterId(c.label), c.id) << c.label;
}

// One expected default: the parameter id, which of the material's three maps must hold it, and the
// value passed to makeDouble4 or cast to an unsigned int. Texture entries ignore the value and
// must map to an empty string.
struct DefaultEntry {
    std::uint32_t id;
    enum { Double4, Uint, Texture } map;
    double value;
};

TEST(MaterialParameters, DefaultMaterialHoldsExactlyTheFortyOneDefaults)
{
    const std::vector<DefaultEntry> entries = {
        {0x100, DefaultEntry::Double4, 1},   {0x7FFFFFFE, DefaultEntry::Texture, 0},
        {0x101, DefaultEntry::Double4, 1},   {0x102, DefaultEntry::Double4, 0},
        {0x103, DefaultEntry::Texture, 0},   {0x104, DefaultEntry::Double4, 1},
        {0x105, DefaultEntry::Double4, 0},   {0x106, DefaultEntry::Double4, 0},
        {0x107, DefaultEntry::Double4, 0},   {0x108, DefaultEntry::Double4, 0},
        {0x109, DefaultEntry::Uint, 1},      {0x10A, DefaultEntry::Double4, 1.5},
        {0x10C, DefaultEntry::Texture, 0},   {0x10D, DefaultEntry::Double4, 1},
        {0x10E, DefaultEntry::Double4, 0},   {0x10F, DefaultEntry::Double4, 0},
        {0x110, DefaultEntry::Double4, 1.5}, {0x111, DefaultEntry::Texture, 0},
        {0x113, DefaultEntry::Double4, 1},   {0x114, DefaultEntry::Double4, 1},
        {0x116, DefaultEntry::Double4, 1},   {0x117, DefaultEntry::Double4, 0},
        {0x118, DefaultEntry::Double4, 0},   {0x119, DefaultEntry::Uint, 1},
        {0x11A, DefaultEntry::Double4, 1.5}, {0x11B, DefaultEntry::Double4, 1.5},
        {0x11C, DefaultEntry::Texture, 0},   {0x11D, DefaultEntry::Double4, 1},
        {0x11E, DefaultEntry::Double4, 0},   {0x11F, DefaultEntry::Double4, 0},
        {0x120, DefaultEntry::Double4, 0},   {0x121, DefaultEntry::Double4, 0},
        {0x122, DefaultEntry::Double4, 1},   {0x132, DefaultEntry::Double4, 0},
        {0x124, DefaultEntry::Uint, 1},      {0x125, DefaultEntry::Double4, 0},
        {0x127, DefaultEntry::Double4, 1},   {0x128, DefaultEntry::Double4, 1},
        {0x129, DefaultEntry::Double4, 0},   {0x12A, DefaultEntry::Double4, 0},
        {0x12C, DefaultEntry::Double4, 0},
    };
    // The 41 defaults split into 33 Double4, 3 Uint and 5 Texture entries. Labelled ids such as
    // 0x112, 0x115 and 0x126 get no default.
    ASSERT_EQ(entries.size(), 41u);

    const vlr::DataMaterialx material = vlr::createDefaultMaterialx();
    // The default material starts with type 1, a fixed name and no connections.
    EXPECT_EQ(material.type, 1u);
    EXPECT_EQ(material.name, L"Unnamed Material");
    EXPECT_TRUE(material.connectionNodes.empty());
    EXPECT_TRUE(material.connectionNodexes.empty());

    std::size_t doubles = 0, uints = 0, textures = 0;
    for (const DefaultEntry& entry : entries) {
        switch (entry.map) {
        case DefaultEntry::Double4:
            ++doubles;
            ASSERT_TRUE(material.double4Values.contains(entry.id)) << entry.id;
            // Each Double4 default must equal makeDouble4 of the listed value, for example 1.5 for
            // 0x10A.
            EXPECT_EQ(material.double4Values.at(entry.id), vlr::makeDouble4(entry.value)) << entry.id;
            break;
        case DefaultEntry::Uint:
            ++uints;
            ASSERT_TRUE(material.uintValues.contains(entry.id)) << entry.id;
            EXPECT_EQ(material.uintValues.at(entry.id), static_cast<std::uint32_t>(entry.value)) << entry.id;
            break;
        case DefaultEntry::Texture:
            ++textures;
            ASSERT_TRUE(material.textureOverrides.contains(entry.id)) << entry.id;
            EXPECT_EQ(material.textureOverrides.at(entry.id), L"") << entry.id;
            break;
        }
    }
    // Comparing the map sizes to the counts makes the match exact, so an extra default in any map
    // fails even though every listed id was found.
    EXPECT_EQ(material.double4Values.size(), doubles);
    EXPECT_EQ(material.uintValues.size(), uints);
    EXPECT_EQ(material.textureOverrides.size(), textures);
}

}  // namespace
