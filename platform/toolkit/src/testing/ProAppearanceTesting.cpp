/*
 * Test hooks that create appearance and surface-property records in the host's appearance store.
 * Every text is copied into owned strings and checked against PRO_AR_TEXT_SIZE. The raw pointers
 * in the stored copies are set to null, so no record points into the caller's memory.
 */
#include <cwchar>
#include <optional>
#include <string>

#include "appearances/AppearanceStore.h"
#include "call/HostCall.h"
#include "protk_testing/ProAppearanceTesting.h"

using protk::hookCall;
using protk::host;
using protk::TexturePlacement;

namespace {

// Empty for null; nullopt when the text does not fit the host's buffers.
std::optional<std::wstring> hostText(const wchar_t* text)
{
    if (!text) return std::wstring();
    std::wstring copy(text);
    // Leaves room for the terminator: PRO_AR_TEXT_SIZE-1 characters fit, and one more does not.
    if (copy.size() >= PRO_AR_TEXT_SIZE) return std::nullopt;
    return copy;
}

std::optional<TexturePlacement> placement(const ProTestTexture& texture)
{
    const auto path = hostText(texture.path);
    if (!path) return std::nullopt;
    TexturePlacement placement{texture, *path};
    // The path lives in the placement's string; the copied pointer into the caller's text is not
    // kept.
    placement.values.path = nullptr;
    return placement;
}

}  // namespace

extern "C" ProError ProTestAppearanceCreate(const ProTestAppearanceBasic* basic, int advancedFlag,
                                            const ProARAdvancedParameter* parameters, int parameterCount,
                                            const int* textureTypes, int textureTypeCount,
                                            ProAppearance* appearance)
{
    return hookCall([&]() -> ProError {
        // textureTypeCount is only checked when a texture list is given.
        if (!basic || !appearance || parameterCount < 0 || (parameterCount > 0 && !parameters) ||
            (textureTypes && textureTypeCount < 0))
            return PRO_TK_BAD_INPUTS;
        const auto name = hostText(basic->name);
        const auto label = hostText(basic->label);
        const auto description = hostText(basic->description);
        const auto keywords = hostText(basic->keywords);
        // Any one text that is too long fails the whole call before anything is stored.
        if (!name || !label || !description || !keywords) return PRO_TK_TEXT_TOO_LONG;

        ProAppearanceObject record;
        record.basic = *basic;
        // The text now lives in the record's strings, so the copied pointers are cleared.
        record.basic.name = record.basic.label = record.basic.description = record.basic.keywords = nullptr;
        record.name = *name;
        record.label = *label;
        record.description = *description;
        record.keywords = *keywords;
        record.advancedFlag = advancedFlag;
        record.parameters.assign(parameters, parameters + parameterCount);
        // Tells a missing list apart from an empty one.
        record.listsTextures = textureTypes != nullptr;
        if (textureTypes) record.textureTypes.assign(textureTypes, textureTypes + textureTypeCount);
        *appearance = host().appearances().addAppearance(std::move(record));
        return PRO_TK_NO_ERROR;
    });
}

extern "C" ProError ProTestSurfacePropertiesCreate(ProAppearance appearance,
                                                   const ProTestTexture* colorTexture,
                                                   const ProTestTexture* bumpTexture,
                                                   ProSurfaceProperties* surfaceProperties)
{
    return hookCall([&]() -> ProError {
        protk::AppearanceStore& state = host().appearances();
        // A null appearance is allowed; a non-null one must be known to the store.
        if (!surfaceProperties || (appearance && !state.hasAppearance(appearance))) return PRO_TK_BAD_INPUTS;
        ProSurfacePropertiesObject record;
        record.appearance = appearance;
        if (colorTexture) {
            record.colorTexture = placement(*colorTexture);
            // A path that is too long fails the call, and nothing is added.
            if (!record.colorTexture) return PRO_TK_TEXT_TOO_LONG;
        }
        if (bumpTexture) {
            record.bumpTexture = placement(*bumpTexture);
            if (!record.bumpTexture) return PRO_TK_TEXT_TOO_LONG;
        }
        *surfaceProperties = state.addSurfaceProperties(std::move(record));
        return PRO_TK_NO_ERROR;
    });
}

extern "C" size_t ProTestLiveArrayCount(void)
{
    // Reports the live count from host().arrays(); 0 is the fallback given to hookValue.
    return protk::hookValue(size_t{0}, [] { return host().arrays().liveCount(); });
}
