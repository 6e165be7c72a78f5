/*
 * Creates an SDK directional light, adopting its handle only after a zero status, and sets its
 * radiant power as three color channels.
 */
#include "vlr/LightDirectional.h"

#include "vlr/Context.h"

namespace vlr {

LightDirectional::LightDirectional(Context& context)
{
    void* handle = nullptr;
    checkStatus(vlrContextCreateDirectionalLight(context.handle(), &handle));
    reset(handle);
}

void LightDirectional::setRadiantPower(float r, float g, float b)
{
    checkStatus(vlrDirectionalLightSetRadiantPower3f(m_handle, r, g, b));
}

}  // namespace vlr
