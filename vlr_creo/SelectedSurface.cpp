/*
 * Turns each host pick into its model item and component path, and from both into an assembly
 * item. selectSurfaces runs one interactive selection and converts the picks in order.
 */
#include "vlr_creo/SelectedSurface.h"

#include <algorithm>

#include "vlr_creo/CreoException.h"
#include "vlr_creo/ProSelectorInteractive.h"

namespace vlr_creo {

SelectedSurface::SelectedSurface(ProSelection selection)
{
    checkProStatus(ProSelectionModelitemGet(selection, &modelItem));
    checkProStatus(ProSelectionAsmcomppathGet(selection, &componentPath));
    checkProStatus(ProAsmcompAsmitemInit(modelItem.owner, modelItem.id, modelItem.type, itemInitArea.data(),
                                         &componentPath, &assemblyItem));
}

std::vector<SelectedSurface> selectSurfaces()
{
    const ProSelectorInteractive selector;
    std::vector<SelectedSurface> surfaces;
    // The count is clamped at zero before the cast, so a negative size cannot turn into a huge
    // reservation.
    surfaces.reserve(static_cast<std::size_t>(std::max(selector.size(), 0)));
    for (int index = 0; index < selector.size(); ++index) surfaces.emplace_back(selector.at(index));
    return surfaces;
}

}  // namespace vlr_creo
