/*
 * Creates an SDK point light, adopting its handle only after a zero status, and sets its radiant
 * power per color channel.
 */
#include "vlr/LightPoint.h"

#include "vlr/Context.h"

namespace vlr {

LightPoint::LightPoint(Context& context)
{
    void* handle = nullptr;
    checkStatus(vlrContextCreatePointLight(context.handle(), &handle));
    reset(handle);
}

void LightPoint::setRadiantPower(float r, float g, float b)
{
    checkStatus(vlrPointLightSetRadiantPower3f(m_handle, r, g, b));
}

}  // namespace vlr
