/*
 * Measures the gap from a magnitude, taken in renderer metres as a float, to the next float above
 * it, in millimetres.
 */
#include "RendererPrecision.h"

#include <cmath>
#include <limits>

namespace vlr_host {

namespace {

constexpr double kMillimetresPerRendererUnit = 1000.0;

}  // namespace

double floatStep(double millimetres)
{
    const float value = static_cast<float>(std::abs(millimetres) / kMillimetresPerRendererUnit);
    const float next = std::nextafter(value, std::numeric_limits<float>::infinity());
    // For example, 1000 mm is 1.0 renderer units, whose step is 2^-23 units, about 1.19e-4 mm.
    return (double(next) - double(value)) * kMillimetresPerRendererUnit;
}

double finestViewStep()
{
    return floatStep(kRendererNearPlane);
}

}  // namespace vlr_host
