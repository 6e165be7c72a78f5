/*
 * Tests how host appearances and surface properties become vlr::DataMaterialx values. Basic
 * colours and advanced parameter ids map onto four-double material entries, usable texture files
 * become texture overrides, and host failures and null handles surface as exceptions. A test host
 * builds appearances and surface properties from plain descriptions, logs toolkit calls, injects
 * failures and counts host arrays not yet freed, which TearDown requires to be zero. Each
 * conversion runs in a fixed order: a default material from createDefaultMaterialx, then
 * convertAppearance, then convertTextures. Expectations are written as the defaults plus the
 * changes each case should make.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <boost/filesystem/exception.hpp>

#include "creo_host/Appearances.h"
#include "creo_host/Host.h"
#include "tests/support/TemporaryDirectory.h"
#include "tests/support/ToolkitCallLog.h"
#include "vlr/Assert.h"
#include "vlr/MaterialParameters.h"
#include "vlr_creo/CreoException.h"
#include "vlr_creo/CreoProAppereance.h"
#include "vlr_creo/HostGeometry.h"

using creo_host::AdvancedParameter;
using vlr_creo::CreoAppearance;
using vlr_creo::CreoSurfaceProperties;

namespace {

namespace fs = std::filesystem;

using Double4Map = std::map<std::uint32_t, vlr::Double4>;

class AppearanceConversion : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Resetting the host drops appearances, call logs and injected failures left by an earlier
        // test.
        creo_host::reset();
        // Each file holds one byte, because only its existence and extension matter. The
        // lower-case .tx3 file is later refused and the upper-case .TX3 file accepted.
        for (const char* name : {"wood.png", "bump.png", "legacy.tx3", "upper.TX3"})
            std::ofstream(m_directory / name) << "x";
    }
    void TearDown() override
    {
        // Every host array a conversion obtains must be freed by it, on success and on failure
        // alike.
        EXPECT_EQ(creo_host::liveHostArrays(), 0u) << "host arrays left unfreed";
        creo_host::reset();
    }

    // Builds a wide path inside the temporary directory. The file need not exist, which is how the
    // missing-file cases are made.
    std::wstring file(const std::string& name) const { return (m_directory / name).wstring(); }

    // The name and label differ on purpose: the label becomes the material name, while
    // appearanceName returns the name. Ambient, shininess and transparency are set but must leave
    // every compared material value at its default.
    static creo_host::Appearance basic()
    {
        creo_host::Appearance appearance;
        appearance.name = L"ref_color1";
        appearance.label = L"Blue Paint";
        appearance.color = {0.2, 0.4, 0.6};
        appearance.diffuse = 0.8;
        appearance.highlightColor = {1.0, 1.0, 1.0};
        appearance.highlight = 0.1;
        appearance.ambient = 0.3;
        appearance.shininess = 0.7;
        appearance.transparency = 0.5;
        return appearance;
    }

    // Converted as the window does: default material, then appearance and
    // textures.
    static vlr::DataMaterialx convert(const creo_host::Appearance& description)
    {
        ProSurfaceProperties surface = creo_host::createSurfaceProperties(description);
        ProAppearance appearance = nullptr;
        // The appearance is taken back out of the surface properties so that both conversions use
        // the same host objects.
        EXPECT_EQ(ProSurfpropAppearanceGet(surface, &appearance), PRO_TK_NO_ERROR);
        vlr::DataMaterialx material = vlr::createDefaultMaterialx();
        vlr_creo::convertAppearance(CreoAppearance(appearance), material);
        vlr_creo::convertTextures(CreoSurfaceProperties(surface), CreoAppearance(appearance), material);
        return material;
    }

    // The default material's four-double values with the expected changes.
    static Double4Map defaultsWith(const Double4Map& changes)
    {
        // Example: a change for 0x101 replaces only that id, and every other id keeps its default
        // four values.
        const vlr::DataMaterialx defaults = vlr::createDefaultMaterialx();
        Double4Map expected(defaults.double4Values.begin(), defaults.double4Values.end());
        for (const auto& [id, value] : changes) expected[id] = value;
        return expected;
    }

    // Copying into a std::map gives both sides the same sorted type, so EXPECT_EQ compares them
    // entry by entry.
    static Double4Map double4s(const vlr::DataMaterialx& material)
    {
        return Double4Map(material.double4Values.begin(), material.double4Values.end());
    }

    test_support::TemporaryDirectory m_directory{"vlr_appearance"};
};

vlr::Double4 grey(double x)
{
    // Spreads one scalar over red, green and blue, with alpha 1.
    return {x, x, x, 1.0};
}

}  // namespace

TEST_F(AppearanceConversion, BasicAppearanceGivesFourParametersAndTheLabel)
{
    const vlr::DataMaterialx material = convert(basic());
    EXPECT_EQ(material.name, L"Blue Paint");
    // Colour goes to 0x100 with alpha 1, diffuse 0.8 becomes grey at 0x101, the highlight colour
    // goes to 0x104, and highlight 0.1 becomes grey at 0x105.
    EXPECT_EQ(double4s(material), defaultsWith({{0x100, {0.2, 0.4, 0.6, 1.0}},
                                                {0x101, grey(0.8)},
                                                {0x104, {1.0, 1.0, 1.0, 1.0}},
                                                {0x105, grey(0.1)}}));
    // A basic appearance changes no uint values and adds no texture overrides.
    EXPECT_EQ(material.uintValues, vlr::createDefaultMaterialx().uintValues);
    EXPECT_EQ(material.textureOverrides, vlr::createDefaultMaterialx().textureOverrides);
}

TEST_F(AppearanceConversion, NameIsReadAloneAndMustNotBeEmpty)
{
    ProAppearance appearance = creo_host::createAppearance(basic());
    // The log is cleared after creation, so only appearanceName's own host calls are compared.
    creo_host::clearCallLog();
    EXPECT_EQ(vlr_creo::appearanceName(CreoAppearance(appearance)), L"ref_color1");
    // A single call where only two output arguments near the end are requested, which is how the
    // name is read without the other parameters.
    EXPECT_EQ(
        test_support::toolkitCalls(),
        std::vector<std::string>{"ProARBasicAppearanceParametersGet(ptr, null, null, null, null, null, null, "
                                 "null, null, null, ptr, ptr, null, null)"});

    creo_host::Appearance nameless = basic();
    nameless.name.clear();
    // An empty name is refused by an assertion, not returned.
    EXPECT_THROW(vlr_creo::appearanceName(CreoAppearance(creo_host::createAppearance(nameless))),
                 vlr::AssertionError);
    // A null handle goes to the host, which refuses it.
    try {
        vlr_creo::appearanceName(CreoAppearance(nullptr));
        FAIL() << "expected CreoException";
    } catch (const vlr_creo::CreoException& exception) {
        // The status comes from the host, unlike convertAppearance, which refuses a null handle
        // before any host call.
        EXPECT_EQ(exception.error(), PRO_TK_BAD_INPUTS);
    }
}

TEST_F(AppearanceConversion, AdvancedParametersMapToUberParameters)
{
    // flag becomes the appearance's advancedFlag, and reflectionMode is the uint expected at
    // 0x109, 1 unless a case changes it.
    struct Case {
        const char* what;
        int flag;
        std::vector<AdvancedParameter> parameters;
        Double4Map changes;
        std::uint32_t reflectionMode = 1;
    };
    // A factor-kind entry for id 2 uses only its first value: 0.4 reaches 0x102 as grey(0.4), and
    // the two 9.0 values are ignored.
    const AdvancedParameter kind4 = {2, PRO_AR_VALUE_FACTOR, {0.4, 9.0, 9.0}, 0};
    // Traced examples: in "later entries win", ids 1 and 88 both write 0x100 and the later 0.9
    // stays. Glossiness 0.25 at id 5 gives 0x106 = 1 - 0.25 = 0.75, and the triple (0, 0.5, 1) at
    // id 12 arrives at 0x10F as (1, 0.5, 0). A flag entry at id 9 with value 0 leaves mode 1,
    // while value 3 sets mode 2.
    const Case cases[] = {
        {"later entries win",
         1,
         {AdvancedParameter::triple(1, 0.5, 0.5, 0.5), AdvancedParameter::scalar(88, 0.9)},
         {{0x100, grey(0.9)}}},
        {"glossiness becomes roughness",
         1,
         {AdvancedParameter::scalar(5, 0.25), AdvancedParameter::triple(12, 0.0, 0.5, 1.0)},
         {{0x106, grey(0.75)}, {0x10F, {1.0, 0.5, 0.0, 1.0}}}},
        {"reflection mode off", 1, {AdvancedParameter::flagValue(9, 0)}, {}, 1},
        {"reflection mode on", 1, {AdvancedParameter::flagValue(9, 3)}, {}, 2},
        {"every plain row",
         1,
         {AdvancedParameter::scalar(0, 0.1), kind4, AdvancedParameter::scalar(3, 0.3),
          AdvancedParameter::triple(4, 0.1, 0.2, 0.3), AdvancedParameter::scalar(10, 0.6),
          AdvancedParameter::triple(11, 0.7, 0.8, 0.9), AdvancedParameter::scalar(13, 1.33)},
         {{0x101, grey(0.1)},
          {0x102, grey(0.4)},
          {0x105, grey(0.3)},
          {0x104, {0.1, 0.2, 0.3, 1.0}},
          {0x125, grey(0.6)},
          {0x10D, {0.7, 0.8, 0.9, 1.0}},
          {0x110, grey(1.33)}}},
        {"id 93 is the diffuse weight", 1, {AdvancedParameter::scalar(93, 0.45)}, {{0x101, grey(0.45)}}},
        {"unknown ids, id 89 and unaccepted kinds are ignored",
         1,
         {AdvancedParameter::triple(6, 0.1, 0.1, 0.1),
          AdvancedParameter::triple(89, 0.1, 0.1, 0.1),
          AdvancedParameter::triple(94, 0.1, 0.1, 0.1),
          {1, 1, {0.1, 0.1, 0.1}, 0},
          {1, 2, {0.1, 0.1, 0.1}, 0},
          AdvancedParameter::flagValue(1, 1),
          AdvancedParameter::triple(9, 1.0, 1.0, 1.0)},
         {}},
        {"flag 0 reflects the diffuse colour sharply",
         0,
         {AdvancedParameter::triple(1, 0.2, 0.3, 0.4), AdvancedParameter::triple(4, 0.9, 0.9, 0.9),
          AdvancedParameter::scalar(5, 0.25)},
         {{0x100, {0.2, 0.3, 0.4, 1.0}}, {0x104, {0.2, 0.3, 0.4, 1.0}}, {0x106, grey(0.0)}}},
        {"flag 0 without a diffuse entry copies the default",
         0,
         {AdvancedParameter::triple(4, 0.9, 0.9, 0.9)},
         {{0x104, {1.0, 1.0, 1.0, 1.0}}, {0x106, grey(0.0)}}},
        {"a set flag keeps the entries' reflection",
         2,
         {AdvancedParameter::triple(4, 0.9, 0.8, 0.7), AdvancedParameter::scalar(5, 0.5)},
         {{0x104, {0.9, 0.8, 0.7, 1.0}}, {0x106, grey(0.5)}}},
    };
    // With flag 0 the entries for id 4 are dropped: 0x104 copies the diffuse colour and 0x106 is
    // 0. Without a diffuse entry, 0x104 becomes (1, 1, 1, 1). Ids 6, 89 and 94, and id 1 given as
    // kind 1, kind 2 or a flag value, change nothing.
    for (const Case& c : cases) {
        creo_host::Appearance description = basic();  // its basic values must not be used
        description.label = L"Advanced";
        // Only an advanced appearance makes the conversion read the parameter list.
        description.advanced = true;
        description.advancedFlag = c.flag;
        description.advancedParameters = c.parameters;
        const vlr::DataMaterialx material = convert(description);
        EXPECT_EQ(material.name, L"Advanced") << c.what;
        EXPECT_EQ(double4s(material), defaultsWith(c.changes)) << c.what;
        // at() fails the test if 0x109 is missing instead of inserting a value.
        EXPECT_EQ(material.uintValues.at(0x109), c.reflectionMode) << c.what;
    }
}

TEST_F(AppearanceConversion, TexturesBecomeOverridesWhenTheFileIsUsable)
{
    using Overrides = std::map<std::uint32_t, std::wstring>;
    const Overrides none;
    // A usable bump texture sets four override ids, all to the same path.
    auto normals = [](const std::wstring& path) {
        return Overrides{{0x103, path}, {0x10C, path}, {0x111, path}, {0x11C, path}};
    };
    struct Case {
        const char* what;
        std::optional<creo_host::Texture> color;
        std::optional<creo_host::Texture> bump;
        std::optional<std::vector<int>> types;
        Overrides expected;
    };
    const std::wstring wood = file("wood.png");
    const std::wstring bump = file("bump.png");
    // Refused: a colour texture of kind 2, a bump of kind 3, a missing file and the lower-case
    // .tx3 extension. Accepted: the upper-case .TX3 extension and a directory, since the usability
    // check compares the extension case-sensitively and needs only an existing path. Listing types
    // {-1, 2, 7} blocks both textures, and types {0, 1} add nothing without placements on the
    // surface.
    const Case cases[] = {
        {"colour texture", creo_host::Texture{wood}, std::nullopt, std::nullopt, {{0x7FFFFFFE, wood}}},
        {"colour texture of another kind", creo_host::Texture{wood, 2}, std::nullopt, std::nullopt, none},
        {"missing colour file", creo_host::Texture{file("gone.png")}, std::nullopt, std::nullopt, none},
        {"host texture format", creo_host::Texture{file("legacy.tx3")}, std::nullopt, std::nullopt, none},
        {"upper-case extension is another format",
         creo_host::Texture{file("upper.TX3")},
         std::nullopt,
         std::nullopt,
         {{0x7FFFFFFE, file("upper.TX3")}}},
        {"a directory exists too",
         creo_host::Texture{m_directory.path().wstring()},
         std::nullopt,
         std::nullopt,
         {{0x7FFFFFFE, m_directory.path().wstring()}}},
        {"bump map", std::nullopt, creo_host::Texture{bump}, std::nullopt, normals(bump)},
        {"bump map of kind 3", std::nullopt, creo_host::Texture{bump, 3}, std::nullopt, none},
        {"both", creo_host::Texture{wood}, creo_host::Texture{bump}, std::nullopt,
         [&] {
             Overrides both = normals(bump);
             both[0x7FFFFFFE] = wood;
             return both;
         }()},
        {"types that are not handled", creo_host::Texture{wood}, creo_host::Texture{bump},
         std::vector<int>{-1, 2, 7}, none},
        {"listed but not placed on the surface", std::nullopt, std::nullopt, std::vector<int>{0, 1}, none},
    };
    const vlr::DataMaterialx defaults = vlr::createDefaultMaterialx();
    for (const Case& c : cases) {
        creo_host::Appearance description = basic();
        description.colorTexture = c.color;
        description.bumpTexture = c.bump;
        description.textureTypes = c.types;
        const vlr::DataMaterialx material = convert(description);
        // Expected overrides are the default ones plus the case's entries, with a case entry
        // replacing a default of the same id.
        Overrides expected(defaults.textureOverrides.begin(), defaults.textureOverrides.end());
        for (const auto& [id, path] : c.expected) expected[id] = path;
        EXPECT_EQ(Overrides(material.textureOverrides.begin(), material.textureOverrides.end()), expected)
            << c.what;
    }
}

TEST_F(AppearanceConversion, HostFailuresThrowExceptForTexturePlacements)
{
    creo_host::Appearance advanced = basic();
    advanced.advanced = true;
    advanced.advancedParameters = {AdvancedParameter::scalar(0, 0.5)};
    advanced.colorTexture = creo_host::Texture{file("wood.png")};
    advanced.bumpTexture = creo_host::Texture{file("bump.png")};
    // An advanced appearance with both textures makes each listed host function get called on one
    // of the two paths.
    ProSurfaceProperties surface = creo_host::createSurfaceProperties(advanced);
    ProAppearance appearance = nullptr;
    ASSERT_EQ(ProSurfpropAppearanceGet(surface, &appearance), PRO_TK_NO_ERROR);

    struct Case {
        const char* function;
        bool textures;  // fails in convertTextures rather than convertAppearance
    };
    // ProArraySizeGet is listed twice because it is called in both conversions; the textures flag
    // picks which call fails.
    const Case failing[] = {{"ProARBasicAppearanceParametersGet", false},
                            {"ProARAdvancedAppearanceParametersGet", false},
                            {"ProArraySizeGet", false},
                            {"ProAppearanceTextureTypesGet", true},
                            {"ProArraySizeGet", true}};
    for (const Case& c : failing) {
        // Reset discards the host's objects as well as the injected failure, so the surface and
        // appearance are rebuilt each round.
        creo_host::reset();
        surface = creo_host::createSurfaceProperties(advanced);
        ASSERT_EQ(ProSurfpropAppearanceGet(surface, &appearance), PRO_TK_NO_ERROR);
        vlr::DataMaterialx material = vlr::createDefaultMaterialx();
        // For texture cases convertAppearance first runs without a failure, so the injected error
        // hits convertTextures with the material in its usual prior state.
        if (c.textures) vlr_creo::convertAppearance(CreoAppearance(appearance), material);
        creo_host::injectFailure(c.function, 1, PRO_TK_E_NOT_FOUND);
        try {
            if (c.textures)
                vlr_creo::convertTextures(CreoSurfaceProperties(surface), CreoAppearance(appearance),
                                          material);
            else
                vlr_creo::convertAppearance(CreoAppearance(appearance), material);
            ADD_FAILURE() << c.function << " failing did not throw";
        } catch (const vlr_creo::CreoException& exception) {
            EXPECT_EQ(exception.error(), PRO_TK_E_NOT_FOUND) << c.function;
            // The exception text is the name of the status.
            EXPECT_STREQ(exception.what(), "PRO_TK_E_NOT_FOUND");
        }
        EXPECT_EQ(creo_host::liveHostArrays(), 0u) << c.function << ": the array is freed on failure too";
    }

    // A placement the host cannot give is left out without a word.
    creo_host::reset();
    surface = creo_host::createSurfaceProperties(advanced);
    ASSERT_EQ(ProSurfpropAppearanceGet(surface, &appearance), PRO_TK_NO_ERROR);
    // Both placement queries fail with a general error, which convertTextures must swallow.
    creo_host::injectFailure("ProSurfpropTexturePropertiesGet2", 1, PRO_TK_GENERAL_ERROR);
    creo_host::injectFailure("ProSurfpropBumpPropertiesGet2", 1, PRO_TK_GENERAL_ERROR);
    vlr::DataMaterialx material = vlr::createDefaultMaterialx();
    EXPECT_NO_THROW(
        vlr_creo::convertTextures(CreoSurfaceProperties(surface), CreoAppearance(appearance), material));
    // Without placements, no override is added.
    EXPECT_EQ(material.textureOverrides, vlr::createDefaultMaterialx().textureOverrides);
}

TEST_F(AppearanceConversion, NullHandlesAreRefusedBeforeTheHostIsAsked)
{
    try {
        // get() checks for null itself and throws before any host call.
        CreoAppearance(nullptr).get();
        FAIL();
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Creo Apperenace is null");
    }
    try {
        CreoSurfaceProperties(nullptr).get();
        FAIL();
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Creo surface properties are null");
    }
    vlr::DataMaterialx material;
    creo_host::clearCallLog();
    EXPECT_THROW(vlr_creo::convertAppearance(CreoAppearance(nullptr), material), std::runtime_error);
    // The empty log shows convertAppearance refused the null handle before asking the host.
    EXPECT_TRUE(test_support::toolkitCalls().empty());
}

TEST_F(AppearanceConversion, TextureFileUsability)
{
    EXPECT_TRUE(vlr_creo::isTextureFileUsable(file("wood.png")));
    EXPECT_FALSE(vlr_creo::isTextureFileUsable(file("legacy.tx3")));
    EXPECT_TRUE(vlr_creo::isTextureFileUsable(file("upper.TX3")));
    EXPECT_FALSE(vlr_creo::isTextureFileUsable(file("missing.png")));
    // A path below a regular file cannot exist, and the check answers false instead of throwing.
    EXPECT_FALSE(vlr_creo::isTextureFileUsable(file("wood.png") + L"/below-a-file.png"));
    // An empty path is reported as unusable.
    EXPECT_FALSE(vlr_creo::isTextureFileUsable(L""));

    // Non-ASCII names reach the file system as UTF-8.
    std::ofstream(m_directory / "h\xc3\xb6lz\xc3\xa9.png") << "x";
    // The same name as a wide string is found only if it is converted to UTF-8 before the lookup.
    const std::wstring accented = m_directory.path().wstring() + L"/h\u00f6lz\u00e9.png";
    EXPECT_TRUE(vlr_creo::isTextureFileUsable(accented));

    // A query that fails for another reason than "not found" is an error.
    EXPECT_THROW(vlr_creo::isTextureFileUsable(L"/" + std::wstring(5000, L'n') + L".png"),
                 boost::filesystem::filesystem_error);
}

TEST_F(AppearanceConversion, HostMatricesNarrowInOrder)
{
    double host[16];
    // Each element gets a different value, k + 0.1, so any reordering would show.
    for (int k = 0; k < 16; ++k) host[k] = k + 0.1;
    const vlr::Matrix4x4 matrix = vlr_creo::toFloat4x4(host);
    // Element k narrows to m[k] through static_cast<float>, so the host's order is kept without
    // transposing.
    for (int k = 0; k < 16; ++k) EXPECT_EQ(matrix.m[k], static_cast<float>(k + 0.1)) << k;
}
