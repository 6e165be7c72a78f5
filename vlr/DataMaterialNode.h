// Description of one node of the SDK's material system: its type and named
// inputs, set to values or linked to images and to other nodes.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "vlr/CoreMaps.h"
#include "vlr/VectorTypes.h"

namespace vlr {

// The one node type this add-in makes; its image goes to the input "data".
constexpr std::uint32_t ImageTextureNodeType = 14;

struct DataMaterialNode {
    std::uint32_t type = 0;
    std::wstring name;
    // Input to image key (an image path).
    std::unordered_map<std::wstring, std::wstring> imageLinks;
    std::unordered_map<std::wstring, Double4> floatInputs;
    std::unordered_map<std::wstring, std::uint32_t> uintInputs;
    // Input to the name of another node.
    std::unordered_map<std::wstring, std::wstring> nodeLinks;

    void applyInputs(MaterialNode& target) const;
    void applyImageLinks(MaterialNode& target, const ImageMap& images) const;
    void applyNodeLinks(MaterialNode& target, const MaterialNodeMap& nodes) const;
};

}  // namespace vlr
