// An SDK spot light: a cone along its frame's -Z.
#pragma once

#include "vlr/Light.h"

namespace vlr {

class Context;

class LightSpot : public Light {
public:
    explicit LightSpot(Context& context);
    LightSpot(LightSpot&&) noexcept = default;

    void setRadiantPower(float r, float g, float b);
    // Inner and outer cone angles.
    void setConeShape(float inner, float outer);
};

}  // namespace vlr
