// Material write-back onto surfaces the user picks in the headless host:
// which fields of the host's records are written, what is kept, and how
// texts and paths that do not fit are handled.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "creo_host/Appearances.h"
#include "creo_host/Host.h"
#include "protk_testing/ProSelectionTesting.h"
#include "tests/support/ToolkitCallLog.h"
#include "tests/vlr/RendererTestSupport.h"
#include "vlr/MaterialParameters.h"
#include "vlr_creo/CreoException.h"
#include "vlr_creo/SurfaceAppearance.h"

namespace {

using vlr::DataMaterialx;
using vlr::DataMaterialxValue;

// Copies a zero-terminated char16_t field of a host record into a string. Only units before the
// first zero take part in a comparison, so a cut field is checked up to its terminator.
std::u16string text(const char16_t* field)
{
    return std::u16string(field);
}

class SurfaceAppearance : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The models are fetched from a freshly reset host. Tests assume a surface has no
        // appearance unless giveOwnAppearance gave it one.
        creo_host::reset();
        ASSERT_EQ(ProTestModelGet(L"ASSEMBLY", &m_top), 0);
        ASSERT_EQ(ProTestModelGet(L"PART", &m_part), 0);
    }

    // Surface id of PART, reached through component 7 of ASSEMBLY.
    ProAsmitem surface(int id) const
    {
        // One path component (id 7 under the top model) leads to the part that owns the surface.
        // shown and giveOwnAppearance build the same item, so they address the surface that
        // selection returns.
        ProAsmitem item{};
        item.type = PRO_TYPE_SURFACE;
        item.id = id;
        item.owner = m_part;
        item.path.owner = m_top;
        item.path.comp_id_table[0] = 7;
        item.path.table_num = 1;
        return item;
    }

    void pick(const std::vector<ProAsmitem>& items)
    {
        // The items become the next pick the user makes. An empty vector queues a finished pick
        // with nothing chosen.
        ASSERT_EQ(ProTestSelectionQueue(items.data(), static_cast<int>(items.size())), 0);
    }

    // Picks the surfaces and writes the material onto each.
    void assign(const std::vector<int>& ids, const std::wstring& materialId, const DataMaterialx& material)
    {
        // Writing goes through the same path as a user pick: queue, select, then write each picked
        // surface in the order returned. A throwing write stops the loop and leaves later surfaces
        // untouched.
        std::vector<ProAsmitem> items;
        for (int id : ids) items.push_back(surface(id));
        pick(items);
        for (const vlr_creo::SelectedSurface& picked : vlr_creo::selectSurfaces())
            vlr_creo::writeSurfaceAppearance(picked, materialId, material);
    }

    struct Shown {
        // The flags say whether the host holds a record at all. Without one, the props stay
        // zero-initialised.
        bool hasAppearance = false;
        bool hasTextures = false;
        ProAppearanceProps appearance{};
        ProTextureProps textures{};
    };
    Shown shown(int id) const
    {
        Shown result;
        const ProAsmitem item = surface(id);
        int appearanceFound = 0;
        int texturesFound = 0;
        // The return code is not checked; the found flags alone tell whether each record exists.
        ProTestVisibleSideGet(&item, &result.appearance, &appearanceFound, &result.textures, &texturesFound);
        result.hasAppearance = appearanceFound != 0;
        result.hasTextures = texturesFound != 0;
        return result;
    }

    // Gives the surface an appearance and texture paths of the host's own.
    void giveOwnAppearance(int id)
    {
        ProAsmitem item = surface(id);
        ProAppearanceProps props{};
        props.ambient = 0.3;
        props.highlite = 0.4;
        props.shininess = 0.5;
        props.highlight_color[1] = 0.6;
        props.reflection = 0.7;
        // sizeof(u"host") covers four units plus the terminator, so the name is zero-terminated.
        std::memcpy(props.name, u"host", sizeof(u"host"));
        // Appearance and textures are stored by separate calls, so a surface may have one without
        // the other.
        ASSERT_EQ(ProMdlVisibleSideAppearancepropsSet(&item, 0, &props), 0);
        ProTextureProps textures{};
        std::strcpy(textures.decal_path, "decal.png");
        std::strcpy(textures.color_path, "host-color.png");
        std::strcpy(textures.bump_path, "host-bump.png");
        ASSERT_EQ(ProMdlVisibleSideTexturepropsSet(&item, 0, &textures), 0);
    }

    ProMdl m_top = nullptr;
    ProMdl m_part = nullptr;
    // Captures messages at error severity; several tests count them to check which cases report
    // errors.
    vlrtest::LogCapture m_log{vlrtest::Severity::error};
};

TEST_F(SurfaceAppearance, TheDefaultMaterialOnTwoSurfacesWritesItsFieldsAndKeepsTheRest)
{
    // Surface 2 carries the host's own records and surface 1 has none. Writing the same material
    // to both lets the test compare overwritten fields with kept ones.
    giveOwnAppearance(2);
    DataMaterialx material = vlr::createDefaultMaterialx();
    material.name = L"Generic Material";

    // The material id goes into name, and the material's own name into label.
    assign({1, 2}, L"generic_matarial_0", material);

    for (int id : {1, 2}) {
        SCOPED_TRACE(id);
        const Shown result = shown(id);
        ASSERT_TRUE(result.hasAppearance);
        const ProAppearanceProps& props = result.appearance;
        EXPECT_EQ(props.ambient, 0.0);
        EXPECT_EQ(props.diffuse, 1.0);
        EXPECT_EQ(props.transparency, 0.0);
        EXPECT_EQ(std::vector<double>(props.color_rgb, props.color_rgb + 3), (std::vector<double>{1, 1, 1}));
        EXPECT_EQ(text(props.name), u"generic_matarial_0");
        EXPECT_EQ(text(props.label), u"Generic Material");
        EXPECT_EQ(text(props.description), u"VLR Material (converted)");
        EXPECT_EQ(text(props.keywords), u"VLR");
        ASSERT_TRUE(result.hasTextures);
    }
    // A surface without an appearance of its own gets a zeroed record.
    EXPECT_EQ(shown(1).appearance.shininess, 0.0);
    // The default material links no textures, so a surface without records ends with empty paths.
    EXPECT_EQ(std::string(shown(1).textures.color_path), "");
    EXPECT_EQ(std::string(shown(1).textures.bump_path), "");
    // The host's own values outside the written fields, and its texture
    // paths where the material has none, stay.
    const Shown own = shown(2);
    // Ambient was 0.3 from the host and is now 0.0, while these unwritten fields keep the host's
    // values.
    EXPECT_EQ(own.appearance.highlite, 0.4);
    EXPECT_EQ(own.appearance.shininess, 0.5);
    EXPECT_EQ(own.appearance.highlight_color[1], 0.6);
    EXPECT_EQ(own.appearance.reflection, 0.7);
    EXPECT_EQ(std::string(own.textures.decal_path), "decal.png");
    EXPECT_EQ(std::string(own.textures.color_path), "host-color.png");
    EXPECT_EQ(std::string(own.textures.bump_path), "host-bump.png");
    // The write must log no error.
    EXPECT_TRUE(m_log.messages(vlrtest::Severity::error).empty());
}

TEST_F(SurfaceAppearance, ColourWeightAndTransparencyComeFromTheMaterial)
{
    DataMaterialx material = vlr::createDefaultMaterialx();
    // The first three components of the value set under 0x100 must arrive as color_rgb, and its
    // 1.0 is dropped. The first components of the values under 0x101 and 0x125 must arrive as
    // diffuse and transparency: 0.5 and 0.25.
    material.setValue(0x100, DataMaterialxValue(vlr::Double4{0.8, 0.1, 0.2, 1.0}));
    material.setValue(0x101, DataMaterialxValue(vlr::Double4{0.5, 0.6, 0.7, 1.0}));
    material.setValue(0x125, DataMaterialxValue(vlr::Double4{0.25, 0.0, 0.0, 1.0}));

    assign({3}, L"red", material);

    const ProAppearanceProps props = shown(3).appearance;
    EXPECT_EQ(std::vector<double>(props.color_rgb, props.color_rgb + 3),
              (std::vector<double>{0.8, 0.1, 0.2}));
    EXPECT_EQ(props.diffuse, 0.5);
    EXPECT_EQ(props.transparency, 0.25);
}

TEST_F(SurfaceAppearance, TexturePathsFollowTheLinksOfTheMaterial)
{
    giveOwnAppearance(1);
    DataMaterialx material = vlr::createDefaultMaterialx();
    // The path under 0x7FFFFFFE is written as color_path on the first assign, while the host's
    // bump path is kept.
    material.setTextureOverride(0x7FFFFFFE, L"wood.png");
    material.setTextureOverride(0x103, L"normal.png");
    // Before a render the normal map is an override only: not written.
    assign({1}, L"wood", material);
    EXPECT_EQ(std::string(shown(1).textures.color_path), "wood.png");
    EXPECT_EQ(std::string(shown(1).textures.bump_path), "host-bump.png");

    // After a render both are linked to image nodes: the colour is the
    // node's, so the record gets the default colour and both paths.
    material.setValue(0x100, DataMaterialxValue(DataMaterialxValue::Type::ConnectionNode, L"wood_node"));
    material.setValue(0x103, DataMaterialxValue(DataMaterialxValue::Type::ConnectionNode, L"normal_node"));
    // Writing the same surface again replaces its paths. bump_path changes from the host's to
    // normal.png only because 0x103 now has a connection.
    assign({1}, L"wood", material);
    const Shown result = shown(1);
    EXPECT_EQ(std::vector<double>(result.appearance.color_rgb, result.appearance.color_rgb + 3),
              (std::vector<double>{1, 1, 1}));
    EXPECT_EQ(std::string(result.textures.color_path), "wood.png");
    EXPECT_EQ(std::string(result.textures.bump_path), "normal.png");
}

TEST_F(SurfaceAppearance, LongTextsAreCutAndTerminatedAndUnfitPathsAreLeftOut)
{
    giveOwnAppearance(1);
    DataMaterialx material = vlr::createDefaultMaterialx();
    // A 400-character name comes back as 259 characters, and the id is cut to the 258 'i's. Both
    // results fit a 260-unit field with its terminator: the pair would need units 259 and 260,
    // leaving no room for the zero.
    material.name = std::wstring(400, L'n');
    // A character outside the 16-bit range takes two of the field's units and
    // is never split.
    const std::wstring id = std::wstring(258, L'i') + L"\U0001F600" + L"tail";
    material.setTextureOverride(0x7FFFFFFE, std::wstring(260, L'p') + L".png");
    // The unpaired surrogate makes this path unconvertible, and the colour path, at 264
    // characters, is too long. Both are left out, and the host's paths stay.
    material.setTextureOverride(0x103, L"bad\xD800.png");
    material.setValue(0x103, DataMaterialxValue(DataMaterialxValue::Type::ConnectionNode, L"node"));

    assign({1}, id, material);

    const Shown result = shown(1);
    EXPECT_EQ(text(result.appearance.label), std::u16string(259, u'n'));
    EXPECT_EQ(text(result.appearance.name), std::u16string(258, u'i'));
    EXPECT_EQ(std::string(result.textures.color_path), "host-color.png");
    EXPECT_EQ(std::string(result.textures.bump_path), "host-bump.png");
    // Exactly two errors are expected here, while the cut texts themselves do not stop the write.
    EXPECT_EQ(m_log.messages(vlrtest::Severity::error).size(), 2u);
}

TEST_F(SurfaceAppearance, AFinishedEmptySelectionWritesNothingAndACancelThrows)
{
    pick({});
    // A finished pick with nothing chosen returns an empty list rather than throwing.
    EXPECT_TRUE(vlr_creo::selectSurfaces().empty());
    ProTestSelectionQueueCancel();
    try {
        vlr_creo::selectSurfaces();
        FAIL() << "a cancelled selection returned";
    } catch (const vlr_creo::CreoException& e) {
        // Only a cancel throws, and it carries the host's cancel code.
        EXPECT_EQ(e.error(), PRO_TK_USER_CANCEL);
    }
    // Both selections asked for any number of surfaces and freed their
    // environment.
    EXPECT_EQ(test_support::toolkitCallsNamed({"ProSelectionEnvAlloc", "ProSelect", "ProSelectionEnvFree"}),
              (std::vector<std::string>{"ProSelectionEnvAlloc(ptr, 1, ptr)",
                                        "ProSelect(\"surface\", -1, null, null, ptr, null, ptr, ptr)",
                                        "ProSelectionEnvFree(ptr)", "ProSelectionEnvAlloc(ptr, 1, ptr)",
                                        "ProSelect(\"surface\", -1, null, null, ptr, null, ptr, ptr)",
                                        "ProSelectionEnvFree(ptr)"}));
    // No host array may stay allocated after either selection, the throwing one included.
    EXPECT_EQ(creo_host::liveHostArrays(), 0u);
}

TEST_F(SurfaceAppearance, AFailureOnTheSecondSurfaceLeavesTheFirstWritten)
{
    // The second appearance write fails. Surface 1 keeps its records, and surface 2 gets neither
    // appearance nor textures, so the throw comes before surface 2's textures are written.
    creo_host::injectFailure("ProMdlVisibleSideAppearancepropsSet", 2, PRO_TK_GENERAL_ERROR);
    EXPECT_THROW(assign({1, 2}, L"m", vlr::createDefaultMaterialx()), vlr_creo::CreoException);
    EXPECT_TRUE(shown(1).hasAppearance);
    EXPECT_FALSE(shown(2).hasAppearance);
    EXPECT_FALSE(shown(2).hasTextures);
}

}  // namespace
