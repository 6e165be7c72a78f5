/*
 * Turns the driver's appearance and texture descriptions into host objects through the toolkit's
 * test entry points. Fields are copied one by one into the host's structs, with string fields
 * pointing into the caller's strings. Every creation status other than no error becomes an
 * exception. createSurfaceProperties(Appearance) chains the steps: it creates the appearance
 * first, then the surface properties around it with the appearance's optional colour and bump
 * textures.
 */
#include "creo_host/Appearances.h"

#include <stdexcept>
#include <string>

#include "protk_testing/ProAppearanceTesting.h"

namespace creo_host {

namespace {

void check(ProError status, const char* what)
{
    // Any status but no error throws, with the operation's name and the host's name for the error.
    if (status != PRO_TK_NO_ERROR)
        throw std::runtime_error(std::string(what) + ": " + ProToolkitErrorName(status));
}

ProARAdvancedParameter hostParameter(const AdvancedParameter& parameter)
{
    ProARAdvancedParameter entry{};
    entry.id = parameter.id;
    entry.value.kind = parameter.kind;
    // Which member is filled depends on the kind. A flag fills only the flag; every other kind
    // copies all three values, so a scalar passes its two unused zeros as well.
    if (parameter.kind == PRO_AR_VALUE_FLAG) {
        entry.value.data.flag = parameter.flag;
    } else {
        for (int i = 0; i < 3; ++i) entry.value.data.values[i] = parameter.values[i];
    }
    return entry;
}

ProTestTexture hostTexture(const Texture& texture, int naturalKind)
{
    ProTestTexture placement{};
    // A kind of -1 means the texture takes the kind of the slot it fills, colour or bump.
    placement.kind = texture.kind == -1 ? naturalKind : texture.kind;
    placement.placement = texture.placement;
    placement.scale[0] = texture.scale[0];
    placement.scale[1] = texture.scale[1];
    placement.offset[0] = texture.offset[0];
    placement.offset[1] = texture.offset[1];
    placement.angle = texture.angle;
    placement.height = texture.height;
    // path points into the caller's string, so the result is usable only while that Texture lives.
    // createSurfaceProperties uses it before returning.
    placement.path = texture.path.c_str();
    return placement;
}

}  // namespace

AdvancedParameter AdvancedParameter::triple(int id, double x, double y, double z)
{
    // The trailing 0 is the flag, which value kinds leave unused.
    return AdvancedParameter{id, PRO_AR_VALUE_TRIPLE, {x, y, z}, 0};
}

AdvancedParameter AdvancedParameter::scalar(int id, double value)
{
    return AdvancedParameter{id, PRO_AR_VALUE_SCALAR, {value, 0.0, 0.0}, 0};
}

AdvancedParameter AdvancedParameter::flagValue(int id, int flag)
{
    return AdvancedParameter{id, PRO_AR_VALUE_FLAG, {}, flag};
}

ProAppearance createAppearance(const Appearance& appearance)
{
    ProTestAppearanceBasic basic{};
    basic.ambient = appearance.ambient;
    basic.diffuse = appearance.diffuse;
    for (int i = 0; i < 3; ++i) {
        basic.color[i] = appearance.color[i];
        basic.highlightColor[i] = appearance.highlightColor[i];
    }
    basic.shininess = appearance.shininess;
    basic.highlight = appearance.highlight;
    basic.reflection = appearance.reflection;
    basic.transparency = appearance.transparency;
    basic.advanced = appearance.advanced ? 1 : 0;
    // name, label, description and keywords borrow from appearance, which outlives the create call
    // below.
    basic.name = appearance.name.c_str();
    basic.label = appearance.label.c_str();
    basic.description = appearance.description.c_str();
    basic.keywords = appearance.keywords.c_str();

    std::vector<ProARAdvancedParameter> parameters;
    for (const AdvancedParameter& parameter : appearance.advancedParameters)
        parameters.push_back(hostParameter(parameter));

    std::vector<int> textureTypes;
    // An explicit list, even an empty one, is passed as given. Otherwise the list is derived from
    // which textures are set, with bump ahead of colour.
    if (appearance.textureTypes) {
        textureTypes = *appearance.textureTypes;
    } else {
        if (appearance.bumpTexture) textureTypes.push_back(PRO_TEXTURE_TYPE_BUMP);
        if (appearance.colorTexture) textureTypes.push_back(PRO_TEXTURE_TYPE_COLOR);
    }
    // A list goes to the host when the caller gave one, even if it is empty, or when a texture was
    // set. Otherwise the pointer stays null.
    const bool listsTextures = appearance.textureTypes.has_value() || !textureTypes.empty();
    // An empty vector's data() may be null, which would mean "no list".
    static const int emptyList = 0;
    const int* typesPointer = textureTypes.empty() ? &emptyList : textureTypes.data();

    ProAppearance handle = nullptr;
    check(ProTestAppearanceCreate(&basic, appearance.advancedFlag, parameters.data(),
                                  static_cast<int>(parameters.size()), listsTextures ? typesPointer : nullptr,
                                  static_cast<int>(textureTypes.size()), &handle),
          "createAppearance");
    return handle;
}

ProSurfaceProperties createSurfaceProperties(ProAppearance appearance,
                                             const std::optional<Texture>& colorTexture,
                                             const std::optional<Texture>& bumpTexture)
{
    std::optional<ProTestTexture> color;
    std::optional<ProTestTexture> bump;
    // The converted textures live in these optionals until the create call returns, because the
    // call receives their addresses.
    if (colorTexture) color = hostTexture(*colorTexture, PRO_TEXTURE_KIND_COLOR);
    if (bumpTexture) bump = hostTexture(*bumpTexture, PRO_TEXTURE_KIND_BUMP);
    ProSurfaceProperties handle = nullptr;
    check(ProTestSurfacePropertiesCreate(appearance, color ? &*color : nullptr, bump ? &*bump : nullptr,
                                         &handle),
          "createSurfaceProperties");
    return handle;
}

ProSurfaceProperties createSurfaceProperties(const Appearance& appearance)
{
    // The appearance is created first; if that throws, no surface properties are created.
    return createSurfaceProperties(createAppearance(appearance), appearance.colorTexture,
                                   appearance.bumpTexture);
}

std::size_t liveHostArrays()
{
    // Arrays the host has handed out and not yet freed, as the test hook counts them.
    return ProTestLiveArrayCount();
}

}  // namespace creo_host
