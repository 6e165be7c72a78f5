// Uber parameter ids, their display labels and the material every new
// material starts from. Ids 0x100..0x133 are the SDK's own and go to it
// unchanged; 0x7FFFFFFE is this add-in's id for the diffuse colour texture
// and never reaches the SDK (its image is linked to the diffuse colour).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

#include "vlr/DataMaterialx.h"
#include "vlr/VectorTypes.h"

namespace vlr {

constexpr std::uint32_t ParameterDiffuseColor = 0x100;
constexpr std::uint32_t ParameterDiffuseNormal = 0x103;
constexpr std::uint32_t ParameterDiffuseColorTexture = 0x7FFFFFFE;

// Id to label, in table order; an id may carry several labels (its first is
// the display label), and the mode values 1 and 2 label the settings of the
// three mode parameters.
extern const std::multimap<int, const wchar_t*> parameterLabels;

// The reverse of parameterLabels, each label once with the id of its first pair.
std::unordered_map<std::wstring, int> makeParameterIds();

// First label of the id, or "Unkown Material".
const wchar_t* parameterLabel(int id);
// Id of the label (exact comparison), or 0 for a label not in the table.
int parameterId(const std::wstring& label);

Double4 makeDouble4(double x);

DataMaterialx createDefaultMaterialx();

}  // namespace vlr
