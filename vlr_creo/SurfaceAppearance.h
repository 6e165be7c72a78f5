// Writing a material back onto a picked surface as the surface's own host
// appearance and texture placements, so that the host's display and later
// scenes show it.
#pragma once

#include <cstdint>
#include <string>

#include "vlr/DataMaterialx.h"
#include "vlr/VectorTypes.h"
#include "vlr_creo/SelectedSurface.h"

namespace vlr_creo {

// The material's four doubles under the id, or fallback when it holds none
// (or a link, a texture or an unsigned value there).
vlr::Double4 double4OrDefault(const vlr::DataMaterialx& material, std::uint32_t id,
                              const vlr::Double4& fallback);

// Texts longer than the host's fields are cut; a texture path the host
// cannot hold is left out with a log record. Throws CreoException when the
// host refuses the surface's records.
void writeSurfaceAppearance(const SelectedSurface& surface, const std::wstring& materialId,
                            const vlr::DataMaterialx& material);

}  // namespace vlr_creo
