/*
 * Keeps a material node's named inputs in a map, where setting a null node or image deletes the
 * entry and every change marks the cached shape material stale. setInputNode first asks the new
 * target whether it can reach this node, and refuses the link if so. reaches walks node inputs
 * depth-first. textureImage takes the image from an image-texture node's "data" input, and
 * shapeMaterial builds a material from it once and reuses it until an input changes.
 */
#include "MaterialNode.h"

#include "StatusError.h"
#include "UberParameters.h"
#include "vlrsdk/vlr.h"

namespace vlrsdk {

MaterialNode::MaterialNode(std::shared_ptr<ContextLock> lock, unsigned type)
    : Object(ObjectKind::MaterialNode, std::move(lock)), m_type(type)
{
}

void MaterialNode::setInput(const std::string& name, Input value)
{
    // Only a null node or a null image counts as removal; unsigned and four-float values are
    // always stored, whatever they hold.
    const bool removes =
        (std::holds_alternative<std::shared_ptr<MaterialNode>>(value) &&
         !std::get<std::shared_ptr<MaterialNode>>(value)) ||
        (std::holds_alternative<std::shared_ptr<Image>>(value) && !std::get<std::shared_ptr<Image>>(value));
    if (removes) {
        m_inputs.erase(name);
    } else {
        m_inputs[name] = std::move(value);
    }
    // Reset even when nothing was stored or erased, so the next shapeMaterial call always
    // rebuilds.
    m_shapeMaterialValid = false;
}

void MaterialNode::setInputNode(const std::string& name, std::shared_ptr<MaterialNode> node)
{
    // Links hold their targets alive; a cycle would keep its nodes forever.
    require(!node || !node->reaches(this), VLR_ERROR_INVALID_PARAMETER, "node link would close a cycle");
    setInput(name, std::move(node));
}

bool MaterialNode::reaches(const MaterialNode* target) const
{
    if (this == target) return true;
    for (const auto& [name, input] : m_inputs) {
        if (const auto* node = std::get_if<std::shared_ptr<MaterialNode>>(&input)) {
            // The pointer is never null here, because setInput erases a name instead of storing a
            // null node. A node reached by several paths is walked once per path.
            if ((*node)->reaches(target)) return true;
        }
    }
    return false;
}

trace::ImagePtr MaterialNode::textureImage() const
{
    if (m_type != kImageTexture) return nullptr;
    const auto it = m_inputs.find("data");
    if (it == m_inputs.end()) return nullptr;
    const auto* image = std::get_if<std::shared_ptr<Image>>(&it->second);
    // The "data" input may hold a value of another kind; get_if then gives null and so does this
    // method.
    return image ? (*image)->texels() : nullptr;
}

trace::MaterialPtr MaterialNode::shapeMaterial() const
{
    // The material is rebuilt lazily on the first call after any setInput. The result, including
    // null, is kept until the next change.
    if (!m_shapeMaterialValid) {
        m_shapeMaterial = nullptr;
        if (trace::ImagePtr image = textureImage()) {
            auto material = std::make_shared<trace::Material>();
            material->parameters[uber::kDiffuseColor].texture = std::move(image);
            // The diffuse weight is set to all ones next to the texture.
            material->parameters[uber::kDiffuseWeight].value = {1.f, 1.f, 1.f, 1.f};
            m_shapeMaterial = std::move(material);
        }
        m_shapeMaterialValid = true;
    }
    return m_shapeMaterial;
}

}  // namespace vlrsdk
