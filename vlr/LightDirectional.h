// An SDK directional light shining along its frame's -Z.
#pragma once

#include "vlr/Light.h"

namespace vlr {

class Context;

class LightDirectional : public Light {
public:
    explicit LightDirectional(Context& context);
    LightDirectional(LightDirectional&&) noexcept = default;

    void setRadiantPower(float r, float g, float b);
};

}  // namespace vlr
