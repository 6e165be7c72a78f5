#include "DefaultLighting.h"

namespace vlr_host {

namespace {

creo_host::Light directional(const wchar_t* name, const Vector3& towardsLight, const BoundingSphere& sphere,
                             double irradiance)
{
    const double distance = sphere.radius > 0.0 ? 4.0 * sphere.radius : 1000.0;
    creo_host::Light light;
    light.type = PRO_AR_LIGHT_DIRECTIONAL;
    light.name = name;
    light.intensity = irradiance;
    light.position = sphere.centre + normalized(towardsLight) * distance;
    light.target = sphere.centre;
    return light;
}

}  // namespace

std::vector<creo_host::Light> defaultLights(const creo_host::View& view, const BoundingSphere& sphere)
{
    // The host's view matrix holds the camera's axes in its first three rows
    // (right, up, backwards), scaled by the zoom.
    const Vector3 right = normalized({view.view[0], view.view[1], view.view[2]});
    const Vector3 up = normalized({view.view[4], view.view[5], view.view[6]});
    const Vector3 back = normalized({view.view[8], view.view[9], view.view[10]});
    return {
        directional(L"default key light", back * 1.0 + up * 0.9 - right * 0.7, sphere, kKeyLightIrradiance),
        directional(L"default fill light", back * 0.8 + up * 0.1 + right * 1.0, sphere, kFillLightIrradiance),
    };
}

}  // namespace vlr_host
