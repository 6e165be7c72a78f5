/*
 * Sends a spot light's transform, radiant power and cone angles to its SDK light, each double
 * narrowed to float; the angles are passed as they are, with no unit conversion.
 */
#include "vlr/DataLightSpot.h"
#include "vlr/LightSpot.h"

namespace vlr {

void DataLightSpot::apply(LightSpot& target) const
{
    target.setTransform(transform, transpose);
    target.setRadiantPower(static_cast<float>(radiantPower[0]), static_cast<float>(radiantPower[1]),
                           static_cast<float>(radiantPower[2]));
    target.setConeShape(static_cast<float>(innerAngle), static_cast<float>(outerAngle));
}

}  // namespace vlr
