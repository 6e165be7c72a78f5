/*
 * Creates an SDK environment light, adopting its handle once creation succeeds, and attaches an
 * existing image to it through that image's handle.
 */
#include "vlr/LightEnvironment.h"

#include "vlr/Context.h"
#include "vlr/Image.h"

namespace vlr {

LightEnvironment::LightEnvironment(Context& context)
{
    void* handle = nullptr;
    checkStatus(vlrContextCreateEnvironmentLight(context.handle(), &handle));
    reset(handle);
}

void LightEnvironment::setImage(Image& image)
{
    checkStatus(vlrEnvironmentLightSetImage(m_handle, image.handle()));
}

}  // namespace vlr
