/*
 * Creates an SDK sky light and sets its direction and scale; every call throws an Error on a
 * nonzero status, and the handle is adopted only on success.
 */
#include "vlr/LightSky.h"

#include "vlr/Context.h"

namespace vlr {

LightSky::LightSky(Context& context)
{
    void* handle = nullptr;
    checkStatus(vlrContextCreateSkyLight(context.handle(), &handle));
    reset(handle);
}

void LightSky::setDirection(float x, float y, float z)
{
    checkStatus(vlrSkyLightSetDirection(m_handle, x, y, z));
}

void LightSky::setScale(float scale)
{
    checkStatus(vlrSkyLightSetScale(m_handle, scale));
}

}  // namespace vlr
