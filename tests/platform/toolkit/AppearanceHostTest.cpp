/*
 * Tests the host's appearance model, in which an Appearance description becomes a ProAppearance or
 * ProSurfaceProperties handle that the toolkit getters read back. Handles, and the arrays the host
 * allocates, last only until creo_host::reset, which SetUp calls; after a reset, the stale handles
 * and arrays these tests use are refused with PRO_TK_BAD_INPUTS. Arrays are counted by
 * liveHostArrays, must be released with ProArrayFree, and are accepted by it once each. Texture
 * placements belong to a surface properties object rather than to its appearance. Texts longer
 * than the host's PRO_AR_TEXT_SIZE buffers are rejected when the handle is created.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "creo_host/Appearances.h"
#include "creo_host/Host.h"
#include "protk/ProAppearance.h"
#include "protk_testing/ProAppearanceTesting.h"

namespace {

class AppearanceHost : public ::testing::Test {
protected:
    void SetUp() override { creo_host::reset(); }
};

// Gives every basic field a distinct value so each getter output can be checked against its own
// number; advanced stays at its default, which the getter reports as 0.
creo_host::Appearance basicAppearance()
{
    creo_host::Appearance appearance;
    appearance.name = L"ref_color1";
    appearance.label = L"Red";
    appearance.description = L"plain";
    appearance.keywords = L"paint";
    appearance.ambient = 0.1;
    appearance.color = {0.2, 0.4, 0.6};
    appearance.diffuse = 0.8;
    appearance.highlightColor = {0.9, 0.8, 0.7};
    appearance.shininess = 0.3;
    appearance.highlight = 0.25;
    appearance.reflection = 0.05;
    appearance.transparency = 0.5;
    return appearance;
}

}  // namespace

TEST_F(AppearanceHost, BasicParametersComeBackAsDescribed)
{
    // Built from a bare description, this creates the appearance too, and ProSurfpropAppearanceGet
    // returns it.
    ProSurfaceProperties surface = creo_host::createSurfaceProperties(basicAppearance());
    ProAppearance appearance = nullptr;
    ASSERT_EQ(ProSurfpropAppearanceGet(surface, &appearance), PRO_TK_NO_ERROR);

    double ambient, color[3], diffuse, highlightColor[3], shininess, highlight, reflection, transparency;
    int advanced = -1;
    wchar_t name[PRO_AR_TEXT_SIZE], label[PRO_AR_TEXT_SIZE], description[PRO_AR_TEXT_SIZE],
        keywords[PRO_AR_TEXT_SIZE];
    ASSERT_EQ(ProARBasicAppearanceParametersGet(appearance, &ambient, color, &diffuse, highlightColor,
                                                &shininess, &highlight, &reflection, &transparency, &advanced,
                                                name, label, description, keywords),
              PRO_TK_NO_ERROR);
    // The comparisons are exact, so the getter must hand back the stored values unchanged.
    EXPECT_EQ(ambient, 0.1);
    EXPECT_EQ(std::vector<double>(color, color + 3), (std::vector<double>{0.2, 0.4, 0.6}));
    EXPECT_EQ(diffuse, 0.8);
    EXPECT_EQ(std::vector<double>(highlightColor, highlightColor + 3), (std::vector<double>{0.9, 0.8, 0.7}));
    EXPECT_EQ(shininess, 0.3);
    EXPECT_EQ(highlight, 0.25);
    EXPECT_EQ(reflection, 0.05);
    EXPECT_EQ(transparency, 0.5);
    EXPECT_EQ(advanced, 0);
    EXPECT_EQ(std::wstring(name), L"ref_color1");
    EXPECT_EQ(std::wstring(label), L"Red");
    EXPECT_EQ(std::wstring(description), L"plain");
    EXPECT_EQ(std::wstring(keywords), L"paint");

    // Null outputs ask for nothing.
    wchar_t onlyName[PRO_AR_TEXT_SIZE];
    EXPECT_EQ(
        ProARBasicAppearanceParametersGet(appearance, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                          nullptr, nullptr, nullptr, onlyName, nullptr, nullptr, nullptr),
        PRO_TK_NO_ERROR);
    EXPECT_EQ(std::wstring(onlyName), L"ref_color1");
}

TEST_F(AppearanceHost, AdvancedParametersAreAFreshHostArrayInHostLayout)
{
    creo_host::Appearance description = basicAppearance();
    description.advanced = true;
    description.advancedFlag = 7;
    // One parameter of each value kind: a triple with id 1, a scalar with id 88 and a flag with id
    // 9.
    description.advancedParameters = {creo_host::AdvancedParameter::triple(1, 0.5, 0.25, 0.125),
                                      creo_host::AdvancedParameter::scalar(88, 0.9),
                                      creo_host::AdvancedParameter::flagValue(9, 1)};
    ProAppearance appearance = creo_host::createAppearance(description);

    int flag = 0;
    // Flag and reserved start out as 0 and non-null, so the getter's writes of 7 and nullptr are
    // visible.
    void* reserved = &flag;
    ProARAdvancedParameter* parameters = nullptr;
    ASSERT_EQ(ProARAdvancedAppearanceParametersGet(appearance, &flag, &reserved, &parameters),
              PRO_TK_NO_ERROR);
    EXPECT_EQ(flag, 7);
    EXPECT_EQ(reserved, nullptr);
    int count = 0;
    // The result is a host array: ProArraySizeGet knows its count, and it is the only live array.
    ASSERT_EQ(ProArraySizeGet(parameters, &count), PRO_TK_NO_ERROR);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(creo_host::liveHostArrays(), 1u);

    // Read through the byte offsets the host documents, not the struct.
    const auto* bytes = reinterpret_cast<const unsigned char*>(parameters);
    // Each entry is 56 bytes long, with the id as an int at offset 0, the value kind as an int at
    // 8, and the value from 16 on. A triple uses three doubles, a scalar one double and a flag one
    // int, so entry 1's scalar sits at byte 72.
    auto intAt = [&](int entry, int offset) {
        return *reinterpret_cast<const int*>(bytes + 56 * entry + offset);
    };
    auto doubleAt = [&](int entry, int offset) {
        return *reinterpret_cast<const double*>(bytes + 56 * entry + offset);
    };
    EXPECT_EQ(intAt(0, 0), 1);
    EXPECT_EQ(intAt(0, 8), PRO_AR_VALUE_TRIPLE);
    EXPECT_EQ(doubleAt(0, 16), 0.5);
    EXPECT_EQ(doubleAt(0, 24), 0.25);
    EXPECT_EQ(doubleAt(0, 32), 0.125);
    EXPECT_EQ(intAt(1, 0), 88);
    EXPECT_EQ(intAt(1, 8), PRO_AR_VALUE_SCALAR);
    EXPECT_EQ(doubleAt(1, 16), 0.9);
    EXPECT_EQ(intAt(2, 0), 9);
    EXPECT_EQ(intAt(2, 8), PRO_AR_VALUE_FLAG);
    EXPECT_EQ(intAt(2, 16), 1);

    ProArray array = parameters;
    // ProArrayFree takes the address of the array pointer and nulls the caller's copy, which
    // brings the live count back to zero.
    ASSERT_EQ(ProArrayFree(&array), PRO_TK_NO_ERROR);
    EXPECT_EQ(array, nullptr);
    EXPECT_EQ(creo_host::liveHostArrays(), 0u);
}

TEST_F(AppearanceHost, ResetForgetsTheHostArraysStillHeld)
{
    creo_host::Appearance description;
    // Only textureTypes is set, and the listed array is still unfreed when the reset runs.
    description.textureTypes = std::vector<int>{PRO_TEXTURE_TYPE_COLOR};
    int* listed = nullptr;
    ASSERT_EQ(ProAppearanceTextureTypesGet(creo_host::createAppearance(description), &listed),
              PRO_TK_NO_ERROR);
    ASSERT_EQ(creo_host::liveHostArrays(), 1u);

    creo_host::reset();
    EXPECT_EQ(creo_host::liveHostArrays(), 0u);
    ProArray stale = listed;
    EXPECT_EQ(ProArrayFree(&stale), PRO_TK_BAD_INPUTS) << "a pointer from before the reset is refused";
}

TEST_F(AppearanceHost, ArraysRefuseStrayPointersAndSecondFrees)
{
    // A stack array was not allocated by the host, so size lookups refuse it just as they refuse
    // null, and count keeps its -1.
    int notAnArray[4] = {};
    int count = -1;
    EXPECT_EQ(ProArraySizeGet(notAnArray, &count), PRO_TK_BAD_INPUTS);
    EXPECT_EQ(ProArraySizeGet(nullptr, &count), PRO_TK_BAD_INPUTS);
    EXPECT_EQ(count, -1);

    creo_host::Appearance description = basicAppearance();
    description.textureTypes = std::vector<int>{};  // an empty list, not none
    ProAppearance appearance = creo_host::createAppearance(description);
    int* types = nullptr;
    ASSERT_EQ(ProAppearanceTextureTypesGet(appearance, &types), PRO_TK_NO_ERROR);
    // An empty list still yields a real array of size 0, whereas no list yields nullptr, as the
    // next test shows.
    ASSERT_NE(types, nullptr);
    // A null count output is refused even when the array is valid.
    EXPECT_EQ(ProArraySizeGet(types, nullptr), PRO_TK_BAD_INPUTS);
    ASSERT_EQ(ProArraySizeGet(types, &count), PRO_TK_NO_ERROR);
    EXPECT_EQ(count, 0);
    ProArray array = types;
    // Two names for the same array: the first free succeeds and the second finds the array gone.
    ProArray copy = types;
    EXPECT_EQ(ProArrayFree(&array), PRO_TK_NO_ERROR);
    EXPECT_EQ(ProArrayFree(&copy), PRO_TK_BAD_INPUTS) << "freed twice";
    EXPECT_EQ(ProArrayFree(nullptr), PRO_TK_BAD_INPUTS);
}

TEST_F(AppearanceHost, TextureTypesFollowThePlacementsUnlessGiven)
{
    // color and bump choose which placements exist, given is an explicit list that overrides them,
    // and expectArray says whether the getter returns an array at all.
    struct Case {
        bool color;
        bool bump;
        std::optional<std::vector<int>> given;
        bool expectArray;
        std::vector<int> expected;
    };
    // Without an explicit list the types follow the placements, with bump listed before color when
    // both exist; an explicit list comes back exactly as given, even with values such as -1 and 7.
    const Case cases[] = {
        {false, false, std::nullopt, false, {}},
        {true, false, std::nullopt, true, {PRO_TEXTURE_TYPE_COLOR}},
        {true, true, std::nullopt, true, {PRO_TEXTURE_TYPE_BUMP, PRO_TEXTURE_TYPE_COLOR}},
        {true, false, std::vector<int>{-1, 7, 1}, true, {-1, 7, 1}},
    };
    for (const Case& c : cases) {
        creo_host::Appearance description = basicAppearance();
        if (c.color) description.colorTexture = creo_host::Texture{L"/tmp/a.png"};
        if (c.bump) description.bumpTexture = creo_host::Texture{L"/tmp/b.png"};
        description.textureTypes = c.given;
        // Preset to a non-null junk pointer so the first case proves the getter writes nullptr
        // when there is nothing to list.
        int* types = reinterpret_cast<int*>(&description);
        ASSERT_EQ(ProAppearanceTextureTypesGet(creo_host::createAppearance(description), &types),
                  PRO_TK_NO_ERROR);
        ASSERT_EQ(types != nullptr, c.expectArray);
        if (!types) continue;
        int count = 0;
        ASSERT_EQ(ProArraySizeGet(types, &count), PRO_TK_NO_ERROR);
        EXPECT_EQ(std::vector<int>(types, types + count), c.expected);
        ProArray array = types;
        // The status is ignored; each array is freed so the loop leaves no live host arrays
        // behind.
        ProArrayFree(&array);
    }
}

TEST_F(AppearanceHost, PlacementsBelongToTheSurfaceProperties)
{
    creo_host::Appearance description = basicAppearance();
    // A color texture with only a path; the color getter then reports a scale of 1.0.
    description.colorTexture = creo_host::Texture{L"/textures/wood.png"};
    // The fields after the path are -1 (not checked here), placement 2, scale {2, 3}, offset {0.5,
    // 0.25}, angle 45 and height 0.7, which the bump getter reads back.
    description.bumpTexture =
        creo_host::Texture{L"/textures/bump.png", -1, 2, {2.0, 3.0}, {0.5, 0.25}, 45.0, 0.7};
    ProSurfaceProperties surface = creo_host::createSurfaceProperties(description);

    int kind = 0;
    int placement = -1;
    double scale[2] = {};
    double offset[2] = {};
    wchar_t path[PRO_AR_TEXT_SIZE];
    ASSERT_EQ(ProSurfpropTexturePropertiesGet2(surface, &kind, &placement, scale, offset, path),
              PRO_TK_NO_ERROR);
    EXPECT_EQ(kind, PRO_TEXTURE_KIND_COLOR);
    EXPECT_EQ(std::wstring(path), L"/textures/wood.png");
    EXPECT_EQ(scale[0], 1.0);

    double angle = 0.0;
    double height = 0.0;
    ASSERT_EQ(ProSurfpropBumpPropertiesGet2(surface, &kind, &placement, scale, offset, &angle, &height, path),
              PRO_TK_NO_ERROR);
    EXPECT_EQ(kind, PRO_TEXTURE_KIND_BUMP);
    EXPECT_EQ(placement, 2);
    EXPECT_EQ(scale[1], 3.0);
    EXPECT_EQ(offset[0], 0.5);
    EXPECT_EQ(angle, 45.0);
    EXPECT_EQ(height, 0.7);
    EXPECT_EQ(std::wstring(path), L"/textures/bump.png");

    // Other surface properties of the same appearance have no placements.
    ProAppearance appearance = nullptr;
    ASSERT_EQ(ProSurfpropAppearanceGet(surface, &appearance), PRO_TK_NO_ERROR);
    // Both placements are passed as nullopt, so each placement getter reports PRO_TK_E_NOT_FOUND
    // for this object.
    ProSurfaceProperties bare = creo_host::createSurfaceProperties(appearance, std::nullopt, std::nullopt);
    EXPECT_EQ(ProSurfpropTexturePropertiesGet2(bare, &kind, nullptr, nullptr, nullptr, path),
              PRO_TK_E_NOT_FOUND);
    EXPECT_EQ(ProSurfpropBumpPropertiesGet2(bare, &kind, nullptr, nullptr, nullptr, nullptr, nullptr, path),
              PRO_TK_E_NOT_FOUND);
}

TEST_F(AppearanceHost, UnknownOrStaleHandlesAreRefused)
{
    ProSurfaceProperties surface = creo_host::createSurfaceProperties(basicAppearance());
    ProAppearance appearance = nullptr;
    ASSERT_EQ(ProSurfpropAppearanceGet(surface, &appearance), PRO_TK_NO_ERROR);
    EXPECT_EQ(ProSurfpropAppearanceGet(surface, nullptr), PRO_TK_BAD_INPUTS);

    // Surface properties with no appearance: the getter reports PRO_TK_E_NOT_FOUND and leaves its
    // output as it was.
    ProSurfaceProperties none = creo_host::createSurfaceProperties(nullptr, std::nullopt, std::nullopt);
    ProAppearance found = appearance;
    EXPECT_EQ(ProSurfpropAppearanceGet(none, &found), PRO_TK_E_NOT_FOUND);
    EXPECT_EQ(found, appearance) << "left unwritten";

    // After the reset the getters refuse both the surface and the appearance, and creating from
    // the stale appearance throws instead of returning a status.
    creo_host::reset();
    wchar_t name[PRO_AR_TEXT_SIZE];
    int* types = nullptr;
    EXPECT_EQ(ProSurfpropAppearanceGet(surface, &found), PRO_TK_BAD_INPUTS);
    EXPECT_EQ(
        ProARBasicAppearanceParametersGet(appearance, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                          nullptr, nullptr, nullptr, name, nullptr, nullptr, nullptr),
        PRO_TK_BAD_INPUTS);
    EXPECT_EQ(ProAppearanceTextureTypesGet(appearance, &types), PRO_TK_BAD_INPUTS);
    EXPECT_THROW(creo_host::createSurfaceProperties(appearance, std::nullopt, std::nullopt),
                 std::runtime_error);
}

TEST_F(AppearanceHost, TextsThatDoNotFitTheHostBuffersAreRefused)
{
    creo_host::Appearance description = basicAppearance();
    // PRO_AR_TEXT_SIZE - 1 characters fit, which leaves room for the terminator in the getters'
    // buffers; one more character throws.
    description.label = std::wstring(PRO_AR_TEXT_SIZE - 1, L'x');
    EXPECT_NO_THROW(creo_host::createAppearance(description));
    description.label += L'x';
    EXPECT_THROW(creo_host::createAppearance(description), std::runtime_error);

    description = basicAppearance();
    // Texture paths have the same limit, checked when the surface properties are created.
    description.colorTexture = creo_host::Texture{std::wstring(PRO_AR_TEXT_SIZE, L'p')};
    EXPECT_THROW(creo_host::createSurfaceProperties(description), std::runtime_error);
}

TEST_F(AppearanceHost, CallsAreLoggedAndCanBeMadeToFail)
{
    ProSurfaceProperties surface = creo_host::createSurfaceProperties(basicAppearance());
    creo_host::clearCallLog();
    // Fails only the second call to ProSurfpropAppearanceGet; the first call succeeds, and the
    // failing one leaves its output null.
    creo_host::injectFailure("ProSurfpropAppearanceGet", 2, PRO_TK_GENERAL_ERROR);
    ProAppearance appearance = nullptr;
    EXPECT_EQ(ProSurfpropAppearanceGet(surface, &appearance), PRO_TK_NO_ERROR);
    ProAppearance untouched = nullptr;
    EXPECT_EQ(ProSurfpropAppearanceGet(surface, &untouched), PRO_TK_GENERAL_ERROR);
    EXPECT_EQ(untouched, nullptr);
    wchar_t name[PRO_AR_TEXT_SIZE];
    // The status is ignored; the call is made only so that it appears in the log.
    ProARBasicAppearanceParametersGet(appearance, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                      nullptr, nullptr, nullptr, name, nullptr, nullptr, nullptr);

    // Both calls are logged, the failed one too, and each pointer argument appears as ptr or null
    // according to whether it was given.
    const std::vector<std::string> expected = {
        "ProSurfpropAppearanceGet(ptr, ptr)",
        "ProSurfpropAppearanceGet(ptr, ptr)",
        "ProARBasicAppearanceParametersGet(ptr, null, null, null, null, null, null, null, null, null, ptr, "
        "null, "
        "null, null)",
    };
    EXPECT_EQ(creo_host::callLog(), expected);
}
