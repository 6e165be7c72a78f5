// An SDK environment light lit by an image around the scene.
#pragma once

#include "vlr/Light.h"

namespace vlr {

class Context;
class Image;

class LightEnvironment : public Light {
public:
    explicit LightEnvironment(Context& context);
    LightEnvironment(LightEnvironment&&) noexcept = default;

    void setImage(Image& image);
};

}  // namespace vlr
