/*
 * Creates an SDK spot light, adopting its handle on success, and sets its radiant power and its
 * inner and outer cone angles. Any nonzero status throws an Error.
 */
#include "vlr/LightSpot.h"

#include "vlr/Context.h"

namespace vlr {

LightSpot::LightSpot(Context& context)
{
    void* handle = nullptr;
    checkStatus(vlrContextCreateSpotLight(context.handle(), &handle));
    reset(handle);
}

void LightSpot::setRadiantPower(float r, float g, float b)
{
    checkStatus(vlrSpotLightSetRadiantPower3f(m_handle, r, g, b));
}

void LightSpot::setConeShape(float inner, float outer)
{
    checkStatus(vlrSpotLightSetConeShape(m_handle, inner, outer));
}

}  // namespace vlr
