// An SDK sky light with a sun direction.
#pragma once

#include "vlr/Light.h"

namespace vlr {

class Context;

class LightSky : public Light {
public:
    explicit LightSky(Context& context);
    LightSky(LightSky&&) noexcept = default;

    void setDirection(float x, float y, float z);
    void setScale(float scale);
};

}  // namespace vlr
