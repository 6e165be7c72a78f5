// One node of the material system (an image texture, say) with named inputs.
#pragma once

#include <cstdint>

#include "vlr/ContextObject.h"

namespace vlr {

class Image;
class MaterialSystem;

class MaterialNode : public ContextObject<void*> {
public:
    MaterialNode(MaterialSystem& materialSystem, std::uint32_t type);
    MaterialNode(MaterialNode&&) noexcept = default;

    void setInputU(const char* input, std::uint32_t value);
    void setInputF(const char* input, float x, float y, float z, float w);
    void setInputImageData(const char* input, const Image& image);
    void setInputN(const char* input, const MaterialNode& node);
};

}  // namespace vlr
