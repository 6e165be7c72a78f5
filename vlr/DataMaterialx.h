// Description of one uber material: a flat set of parameters addressed by
// uber parameter id. The maps are not kept disjoint; getValue's fixed search
// order decides which entry of an id a reader sees.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>

#include "vlr/CoreMaps.h"
#include "vlr/DataMaterialxValue.h"
#include "vlr/VectorTypes.h"

namespace vlr {

class DataMaterialx {
public:
    std::uint32_t type = 1;
    std::wstring name;
    std::unordered_map<std::uint32_t, Double4> double4Values;
    std::unordered_map<std::uint32_t, std::uint32_t> uintValues;
    // Parameter linked to a material node, by node name.
    std::unordered_map<std::uint32_t, std::wstring> connectionNodes;
    // Parameter linked to another uber material, by material id.
    std::unordered_map<std::uint32_t, std::wstring> connectionNodexes;
    // Image file path per parameter; empty means no texture.
    std::unordered_map<std::uint32_t, std::wstring> textureOverrides;

    // True for an id with a value or link; texture overrides do not count
    // until they have been turned into a node link.
    bool hasValue(std::uint32_t id) const;
    // Texture overrides first, then node links, uber-material links, four
    // doubles and unsigned values; (None, false) when the id has none.
    std::pair<DataMaterialxValue, bool> getValue(std::uint32_t id) const;
    // Stores into the map of the value's tag (Double4, Uint, ConnectionNode,
    // ConnectionNodex); entries of the id in the other maps stay.
    void setValue(std::uint32_t id, const DataMaterialxValue& value);
    void setTextureOverride(std::uint32_t id, const std::wstring& path);

    void applyValues(Materialx& target) const;
    void applyNodeConnections(Materialx& target, const MaterialNodeMap& nodes) const;
    void applyMaterialxConnections(Materialx& target, const MaterialxMap& materials) const;
};

}  // namespace vlr
