/*
 * Sends a directional light's transform and radiant power to its SDK light, each double narrowed
 * to float; reserved is not sent.
 */
#include "vlr/DataLightDirectional.h"
#include "vlr/LightDirectional.h"

namespace vlr {

void DataLightDirectional::apply(LightDirectional& target) const
{
    target.setTransform(transform, transpose);
    target.setRadiantPower(static_cast<float>(radiantPower[0]), static_cast<float>(radiantPower[1]),
                           static_cast<float>(radiantPower[2]));
}

}  // namespace vlr
