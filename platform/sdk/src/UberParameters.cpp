/*
 * Supplies the values that unset uber parameters take, and reads a parameter from a committed
 * material, falling back to that default.
 */
#include "UberParameters.h"

namespace vlrsdk::uber {

std::array<float, 4> defaultValue(uint32_t id)
{
    switch (id) {
    case kDiffuseColor:
    case kDiffuseWeight:
    case kReflectionColor:
    case kRefractionColor:
    case kEmissionColor: return {1.f, 1.f, 1.f, 1.f};
    case kReflectionIorOrMetalness:
    case kRefractionIor: return {1.5f, 1.5f, 1.5f, 1.f};
    // The mode is a number in the first component, as commit stores unsigned parameters.
    case kReflectionMode: return {float(kModePbr), 0.f, 0.f, 0.f};
    default: return {0.f, 0.f, 0.f, 1.f};
    }
}

ParameterValue parameterOf(const trace::Material* material, uint32_t id)
{
    if (material) {
        const auto it = material->parameters.find(id);
        if (it != material->parameters.end()) return {it->second.value, it->second.texture};
    }
    // Both a null material and an id it does not set give the default, with no texture.
    return {defaultValue(id), nullptr};
}

}  // namespace vlrsdk::uber
