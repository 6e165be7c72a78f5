// A material node: a type and named inputs, each an unsigned, four floats,
// another node or an image. Type 14 is the image texture, whose input
// "data" names its image.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <variant>

#include "Image.h"
#include "Object.h"
#include "trace/TraceScene.h"

namespace vlrsdk {

class MaterialNode : public Object {
public:
    static constexpr unsigned kImageTexture = 14;

    using Input =
        std::variant<unsigned, std::array<float, 4>, std::shared_ptr<MaterialNode>, std::shared_ptr<Image>>;

    MaterialNode(std::shared_ptr<ContextLock> lock, unsigned type);

    unsigned type() const { return m_type; }

    // The latest set of an input wins; a null node or image removes it.
    void setInput(const std::string& name, Input value);
    // Refuses (VLR_ERROR_INVALID_PARAMETER) a link that would close a cycle.
    void setInputNode(const std::string& name, std::shared_ptr<MaterialNode> node);

    // The image of an image-texture node, or null.
    trace::ImagePtr textureImage() const;
    // The material of a shape that uses this node directly: the node's image
    // as the diffuse colour; null (the default material) for other nodes.
    trace::MaterialPtr shapeMaterial() const;

private:
    bool reaches(const MaterialNode* target) const;

    unsigned m_type;
    std::map<std::string, Input> m_inputs;
    mutable trace::MaterialPtr m_shapeMaterial;
    mutable bool m_shapeMaterialValid = false;
};

}  // namespace vlrsdk
