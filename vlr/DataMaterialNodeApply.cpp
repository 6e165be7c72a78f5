// Sending a material node description to its SDK node.
#include "vlr/DataMaterialNode.h"
#include "vlr/Image.h"
#include "vlr/MaterialNode.h"
#include "vlr/Utf8.h"

namespace vlr {

// Every float and unsigned input is sent under its UTF-8 name, each of a Double4's four components
// narrowed to float. The maps are unordered, so inputs go out in no fixed order.
void DataMaterialNode::applyInputs(MaterialNode& target) const
{
    for (const auto& [input, value] : floatInputs)
        target.setInputF(toUtf8(input).c_str(), static_cast<float>(value[0]), static_cast<float>(value[1]),
                         static_cast<float>(value[2]), static_cast<float>(value[3]));
    for (const auto& [input, value] : uintInputs) target.setInputU(toUtf8(input).c_str(), value);
}

void DataMaterialNode::applyImageLinks(MaterialNode& target, const ImageMap& images) const
{
    for (const auto& [input, imageKey] : imageLinks) {
        const auto image = images.find(imageKey);
        // An image key with no image in images is skipped without error, so the images must be
        // made before this call for the link to take.
        if (image == images.end()) continue;
        target.setInputImageData(toUtf8(input).c_str(), image->second);
    }
}

void DataMaterialNode::applyNodeLinks(MaterialNode& target, const MaterialNodeMap& nodes) const
{
    for (const auto& [input, nodeName] : nodeLinks) {
        const auto node = nodes.find(nodeName);
        // A link to a node name not yet in nodes is skipped, so linked nodes must be made before
        // links are applied.
        if (node == nodes.end()) continue;
        target.setInputN(toUtf8(input).c_str(), node->second);
    }
}

}  // namespace vlr
