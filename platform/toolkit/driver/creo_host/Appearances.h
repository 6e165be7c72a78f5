// C++ descriptions of host appearances and surface properties for tests and
// the host program: describe an appearance once, get a surface-properties
// handle to push with a surface.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "protk/ProAppearance.h"

namespace creo_host {

// One entry of an advanced appearance's parameter list.
struct AdvancedParameter {
    int id = 0;
    int kind = PRO_AR_VALUE_TRIPLE;  // ProARValueKind
    std::array<double, 3> values{};  // kinds TRIPLE (all three), SCALAR and FACTOR (first)
    int flag = 0;                    // kind FLAG

    static AdvancedParameter triple(int id, double x, double y, double z);
    static AdvancedParameter scalar(int id, double value);
    static AdvancedParameter flagValue(int id, int flag);
};

// A colour-texture or bump-map placement. kind -1 stands for the natural kind
// of its slot: PRO_TEXTURE_KIND_COLOR for a colour texture,
// PRO_TEXTURE_KIND_BUMP for a bump map.
struct Texture {
    std::wstring path;
    int kind = -1;
    int placement = 0;
    std::array<double, 2> scale{1.0, 1.0};
    std::array<double, 2> offset{0.0, 0.0};
    double angle = 0.0;
    double height = 1.0;
};

struct Appearance {
    // The name keys the material in a renderer; the label is its display name.
    std::wstring name;
    std::wstring label;
    std::wstring description;
    std::wstring keywords;

    // Basic parameters.
    double ambient = 0.0;
    std::array<double, 3> color{1.0, 1.0, 1.0};
    double diffuse = 1.0;
    std::array<double, 3> highlightColor{1.0, 1.0, 1.0};
    double shininess = 0.0;
    double highlight = 0.0;
    double reflection = 0.0;
    double transparency = 0.0;

    // Advanced parameters, used by a renderer instead of the basic ones when
    // advanced is set.
    bool advanced = false;
    int advancedFlag = 0;
    std::vector<AdvancedParameter> advancedParameters;

    // Placements given to the surface properties made from this description.
    std::optional<Texture> colorTexture;
    std::optional<Texture> bumpTexture;
    // The appearance's texture-type list. Without one it lists a bump map
    // (PRO_TEXTURE_TYPE_BUMP) and then a colour texture
    // (PRO_TEXTURE_TYPE_COLOR) for the placements given, and no list at all
    // when there are none.
    std::optional<std::vector<int>> textureTypes;
};

// A host appearance; lives until the host is reset. Throws
// std::runtime_error naming the status when the host refuses it (a text of
// PRO_AR_TEXT_SIZE characters or more).
ProAppearance createAppearance(const Appearance& appearance);

// Surface properties naming the appearance (null: none) with the given
// placements; lives until the host is reset.
ProSurfaceProperties createSurfaceProperties(ProAppearance appearance,
                                             const std::optional<Texture>& colorTexture,
                                             const std::optional<Texture>& bumpTexture);

// A new appearance and surface properties naming it with the description's
// placements.
ProSurfaceProperties createSurfaceProperties(const Appearance& appearance);

// Host arrays handed to the add-in and not yet freed.
std::size_t liveHostArrays();

}  // namespace creo_host
