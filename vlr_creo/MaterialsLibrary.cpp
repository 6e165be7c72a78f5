/*
 * Builds the template library, which holds only the generic template.
 */
#include "vlr_creo/MaterialsLibrary.h"

#include "vlr/MaterialParameters.h"

namespace vlr_creo {

bool loadMaterialsLibrary(MaterialsLibrary& library)
{
    // Cleared first because insert keeps any existing entry with the same id.
    library.clear();
    library.insert(makeGenericMaterial());
    return true;
}

std::pair<std::wstring, vlr::DataMaterialx> makeGenericMaterial()
{
    vlr::DataMaterialx material = vlr::createDefaultMaterialx();
    material.name = L"Generic Material";
    return {L"generic_matarial_", material};
}

}  // namespace vlr_creo
