/*
 * Creates SDK images, either from raw pixel data with a width, height and component format or from
 * an image file. Each constructor hands the handle to the ContextObject base only after the SDK
 * reports success.
 */
#include "vlr/Image.h"

#include "vlr/Assert.h"
#include "vlr/Context.h"

namespace vlr {

Image::Image(Context& context, int width, int height, int numComponets, int componentType, const void* data)
{
    VLR_ASSERT(numComponets >= 3);
    VLR_ASSERT(numComponets <= 4);
    const vlr_image_format format{numComponets, componentType};
    const vlr_image_desc description{static_cast<unsigned>(width), static_cast<unsigned>(height), 1, 0, 0};
    void* handle = nullptr;
    checkStatus(vlrContextCreateImage(context.handle(), format, &description, data, &handle));
    reset(handle);
}

Image::Image(Context& context, const char* path)
{
    void* handle = nullptr;
    checkStatus(vlrContextCreateImageFromFile(context.handle(), path, &handle));
    reset(handle);
}

}  // namespace vlr
