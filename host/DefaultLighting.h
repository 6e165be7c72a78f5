// The host's lighting for a model that brings no lights: a key light from
// above left behind the camera and a dimmer fill light from the right,
// both directional, so they light a model of any size alike.
#pragma once

#include <vector>

#include "ViewFraming.h"
#include "creo_host/Scene.h"

namespace vlr_host {

// Irradiance of the two lights on a surface facing them, W/m^2 (the SDK's
// unit for directional lights): the key light alone brings a white matte
// surface facing it close to full brightness.
constexpr double kKeyLightIrradiance = 2.6;
constexpr double kFillLightIrradiance = 0.9;

std::vector<creo_host::Light> defaultLights(const creo_host::View& view);

}  // namespace vlr_host
