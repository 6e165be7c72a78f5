// One image serves every light and material node that names its path.
#include <utility>

#include "vlr/DataLightEnvironment.h"
#include "vlr/Image.h"
#include "vlr/LightEnvironment.h"
#include "vlr/Utf8.h"

namespace vlr {

void DataLightEnvironment::apply(LightEnvironment& target, Context& context, ImageMap& images) const
{
    target.setTransform(transform, transpose);
    const auto known = images.find(imagePath);
    if (known != images.end()) {
        target.setImage(known->second);
        return;
    }
    Image image(context, toUtf8(imagePath).c_str());
    target.setImage(image);
    images.emplace(imagePath, std::move(image));
}

}  // namespace vlr
