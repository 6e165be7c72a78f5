// Making an SDK image from pixel bytes.
#include "vlr/Context.h"
#include "vlr/DataImage.h"
#include "vlr/Image.h"

namespace vlr {

Image createImage(Context& context, const DataImage& image)
{
    return Image(context, static_cast<int>(image.width), static_cast<int>(image.height),
                 static_cast<int>(image.numComponents), VLR_COMPONENT_TYPE_UINT8, image.pixels.data());
}

}  // namespace vlr
