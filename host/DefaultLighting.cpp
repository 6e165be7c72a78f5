#include "DefaultLighting.h"

#include "HostSceneBuilder.h"

namespace vlr_host {

namespace {

creo_host::Light directional(const wchar_t* name, const Vector3& towardsLight, double irradiance)
{
    creo_host::Light light;
    light.type = PRO_AR_LIGHT_DIRECTIONAL;
    light.name = name;
    light.intensity = irradiance;
    // Only the direction counts. The add-in rounds both points to single
    // precision and takes the direction from their difference: points 1 m
    // from the origin keep it, where points beside a model far out would
    // lose it to the rounding.
    light.position = normalized(towardsLight) * kMillimetresPerMetre;
    light.target = {0.0, 0.0, 0.0};
    return light;
}

}  // namespace

std::vector<creo_host::Light> defaultLights(const creo_host::View& view)
{
    // The host's view matrix holds the camera's axes in its first three rows
    // (right, up, backwards), scaled by the zoom.
    const Vector3 right = normalized({view.view[0], view.view[1], view.view[2]});
    const Vector3 up = normalized({view.view[4], view.view[5], view.view[6]});
    const Vector3 back = normalized({view.view[8], view.view[9], view.view[10]});
    return {
        directional(L"default key light", back * 1.0 + up * 0.9 - right * 0.7, kKeyLightIrradiance),
        directional(L"default fill light", back * 0.8 + up * 0.1 + right * 1.0, kFillLightIrradiance),
    };
}

}  // namespace vlr_host
