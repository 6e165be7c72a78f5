// Uber-material descriptions by material id: a scene's materials, the
// collection a material manager tracks and the template library.
#pragma once

#include <string>
#include <unordered_map>

#include "vlr/DataMaterialx.h"

namespace vlr_creo {

using MaterialMap = std::unordered_map<std::wstring, vlr::DataMaterialx>;

}  // namespace vlr_creo
