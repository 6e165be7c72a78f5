// The material templates from which the material editor makes new
// materials, owned by the plug-in object.
#pragma once

#include <string>
#include <utility>

#include "vlr/DataMaterialx.h"
#include "vlr_creo/MaterialMap.h"

namespace vlr_creo {

using MaterialsLibrary = MaterialMap;

// Empties the library and fills it with the templates; true when loaded.
bool loadMaterialsLibrary(MaterialsLibrary& library);

// The generic template: id "generic_matarial_", the default material named
// "Generic Material".
std::pair<std::wstring, vlr::DataMaterialx> makeGenericMaterial();

}  // namespace vlr_creo
