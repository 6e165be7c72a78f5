// Sending an uber material description to its SDK uber material.
#include "vlr/DataMaterialx.h"
#include "vlr/MaterialNode.h"
#include "vlr/Materialx.h"

namespace vlr {

// Four-double values go to setParameterF narrowed to floats, then unsigned values to
// setParameterU; an id in both maps is sent twice, the unsigned call last.
void DataMaterialx::applyValues(Materialx& target) const
{
    for (const auto& [id, value] : double4Values)
        target.setParameterF(id, static_cast<float>(value[0]), static_cast<float>(value[1]),
                             static_cast<float>(value[2]), static_cast<float>(value[3]));
    for (const auto& [id, value] : uintValues) target.setParameterU(id, value);
}

void DataMaterialx::applyNodeConnections(Materialx& target, const MaterialNodeMap& nodes) const
{
    for (const auto& [id, nodeName] : connectionNodes) {
        const auto node = nodes.find(nodeName);
        // A node name with no entry in nodes is skipped, leaving the parameter as it was before
        // this call.
        if (node == nodes.end()) continue;
        target.setParameterN(id, node->second);
    }
}

void DataMaterialx::applyMaterialxConnections(Materialx& target, const MaterialxMap& materials) const
{
    for (const auto& [id, materialName] : connectionNodexes) {
        const auto material = materials.find(materialName);
        // A link to an uber material not yet in materials is skipped, so materials that link to
        // one another must all be made before this pass.
        if (material == materials.end()) continue;
        target.setParameterUber(id, material->second);
    }
}

}  // namespace vlr
