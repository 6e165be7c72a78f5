// An SDK point light: a radiant intensity at its frame's origin.
#pragma once

#include "vlr/Light.h"

namespace vlr {

class Context;

class LightPoint : public Light {
public:
    explicit LightPoint(Context& context);
    LightPoint(LightPoint&&) noexcept = default;

    void setRadiantPower(float r, float g, float b);
};

}  // namespace vlr
