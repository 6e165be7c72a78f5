/*
 * Sends a point light's transform, then its radiant power, to its SDK light, each double narrowed
 * to float.
 */
#include "vlr/DataLightPoint.h"
#include "vlr/LightPoint.h"

namespace vlr {

void DataLightPoint::apply(LightPoint& target) const
{
    target.setTransform(transform, transpose);
    target.setRadiantPower(static_cast<float>(radiantPower[0]), static_cast<float>(radiantPower[1]),
                           static_cast<float>(radiantPower[2]));
}

}  // namespace vlr
