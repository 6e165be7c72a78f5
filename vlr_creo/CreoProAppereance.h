// Host appearances to uber-material descriptions: the appearance's name
// keys the material, its label names it, its basic or advanced parameters
// become uber parameters and its colour texture and bump map become texture
// overrides.
#pragma once

#include <cstdint>
#include <string>

#include "protk/ProAppearance.h"
#include "vlr/DataMaterialx.h"
#include "vlr_creo/CreoAppearance.h"
#include "vlr_creo/CreoSurfaceProperties.h"

namespace vlr_creo {

// The appearance's name (the material id); never empty.
std::wstring appearanceName(const CreoAppearance& appearance);

// Label and basic parameters, or the advanced parameters when the
// appearance is advanced, into material (which starts as the default one).
void convertAppearance(const CreoAppearance& appearance, vlr::DataMaterialx& material);
void convertAdvancedAppearance(const CreoAppearance& appearance, vlr::DataMaterialx& material);
// One entry of the advanced parameter list; unknown ids and kinds are ignored.
void convertAdvancedParameter(int id, const ProARAdvancedValue& value, vlr::DataMaterialx& material);

// The colour texture and bump map the appearance lists, as texture overrides.
// A placement the host cannot give, a missing or ".tx3" file or an
// unexpected kind leaves that texture out without a report.
void convertTextures(const CreoSurfaceProperties& surfaceProperties, const CreoAppearance& appearance,
                     vlr::DataMaterialx& material);
void convertBumpTexture(const CreoSurfaceProperties& surfaceProperties, vlr::DataMaterialx& material);

// False for a ".tx3" file (the host's own texture format, which the renderer
// cannot read) and for a path that does not exist. Throws
// boost::filesystem::filesystem_error when the path cannot be queried.
bool isTextureFileUsable(std::wstring path);

}  // namespace vlr_creo
