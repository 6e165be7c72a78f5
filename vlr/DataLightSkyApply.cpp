/*
 * Sends a sky light's transform, direction and skyScale to its SDK light as floats; the reserved
 * fields are not sent.
 */
#include "vlr/DataLightSky.h"
#include "vlr/LightSky.h"

namespace vlr {

void DataLightSky::apply(LightSky& target) const
{
    target.setTransform(transform, transpose);
    target.setDirection(static_cast<float>(direction[0]), static_cast<float>(direction[1]),
                        static_cast<float>(direction[2]));
    target.setScale(static_cast<float>(skyScale));
}

}  // namespace vlr
