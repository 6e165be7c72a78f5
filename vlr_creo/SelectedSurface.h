// A surface the user picked, addressed the way the host's appearance calls
// want it: as an item of the window's top model.
#pragma once

#include <array>
#include <vector>

#include "protk/ProSelection.h"

namespace vlr_creo {

struct SelectedSurface {
    // Throws CreoException when the host cannot describe the pick.
    explicit SelectedSurface(ProSelection selection);

    ProModelitem modelItem{};
    ProAsmcomppath componentPath{};
    ProAsmitem assemblyItem{};
    // Handed to the host's item initialisation; the add-in never reads it.
    std::array<unsigned char, PRO_ASMITEM_INIT_AREA_SIZE> itemInitArea{};
};

// Lets the user pick surfaces; the picks in selection order.
std::vector<SelectedSurface> selectSurfaces();

}  // namespace vlr_creo
