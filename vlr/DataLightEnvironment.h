#pragma once

#include <string>

#include "vlr/CoreMaps.h"
#include "vlr/Matrix4x4.h"

namespace vlr {

struct DataLightEnvironment {
    Matrix4x4 transform;
    bool transpose = true;
    double reserved = 0.0;
    std::wstring imagePath;

    // The image comes from images when an image of that path exists there,
    // else it is loaded from the file and kept in images for later users.
    void apply(LightEnvironment& target, Context& context, ImageMap& images) const;
};

}  // namespace vlr
