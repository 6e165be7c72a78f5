/*
 * Wraps one node of the material system: the constructor asks the SDK to create a node of the
 * given type in that system, and each setter sends one named input to it. Inputs can be an
 * unsigned value, four floats, an image, or another node to link. Any SDK status goes through
 * checkStatus.
 */
#include "vlr/MaterialNode.h"

#include "vlr/Image.h"
#include "vlr/MaterialSystem.h"

namespace vlr {

MaterialNode::MaterialNode(MaterialSystem& materialSystem, std::uint32_t type)
{
    void* handle = nullptr;
    // The SDK writes the new node into handle, and only then is it handed to the base object, so a
    // failed create never stores a handle.
    checkStatus(vlrMaterialSystemCreateNode(materialSystem.handle(), type, &handle));
    reset(handle);
}

void MaterialNode::setInputU(const char* input, std::uint32_t value)
{
    checkStatus(vlrMaterialNodeSetInputU(m_handle, input, value));
}

void MaterialNode::setInputF(const char* input, float x, float y, float z, float w)
{
    checkStatus(vlrMaterialNodeSetInputF(m_handle, input, x, y, z, w));
}

void MaterialNode::setInputImageData(const char* input, const Image& image)
{
    checkStatus(vlrMaterialNodeSetInputImageData(m_handle, input, image.handle()));
}

void MaterialNode::setInputN(const char* input, const MaterialNode& node)
{
    checkStatus(vlrMaterialNodeSetInputN(m_handle, input, node.handle()));
}

}  // namespace vlr
