/*
 * Answers a renderer's questions about the camera and the host lights from the scene store. Lights
 * are found by handle, while the projection and clip distances are found by renderer pointer.
 * Every parameter the store does not keep is filled with a fixed value.
 */
#include <algorithm>
#include <string>

#include "call/HostCall.h"
#include "call/HostOutputs.h"
#include "protk/ProARScene.h"

using protk::copyText;
using protk::host;
using protk::hostCall;
using protk::put;
using protk::putTriple;

extern "C" ProError ProARGetCameraParameters(void* renderer, int* projectionType, double* fieldOfView,
                                             double* aspect, double* nearClip, double* farClip,
                                             double* focusDistance)
{
    return hostCall(
        "ProARGetCameraParameters",
        [&]() -> ProError {
            // Only null is refused here; a renderer the store never saw is caught by the
            // projection lookup below.
            if (!renderer) return PRO_TK_BAD_INPUTS;
            const auto projection = host().scene().projection(renderer);
            // No projection was ever set for this renderer, so the call fails instead of inventing
            // one.
            if (!projection) return PRO_TK_E_NOT_FOUND;
            put(projectionType, *projection);
            // The headless host's fixed lens; the projection and the clip
            // distances follow the view.
            put(fieldOfView, 45.0);
            // A 4:3 aspect, about 1.333.
            put(aspect, 4.0 / 3.0);
            // Falls back to the ClipDistances defaults (1 and 100000) when no view set them for
            // this renderer.
            const protk::ClipDistances clip = host().scene().clipDistances(renderer);
            put(nearClip, clip.nearClip);
            put(farClip, clip.farClip);
            // A fixed focus distance, not taken from the view.
            put(focusDistance, 1000.0);
            return PRO_TK_NO_ERROR;
        },
        renderer, projectionType, fieldOfView, aspect, nearClip, farClip, focusDistance);
}

extern "C" ProError ProARBasicLightParametersGet(void* renderer, ProARLight light, int* type,
                                                 wchar_t name[PRO_AR_LIGHT_NAME_SIZE], double color[3],
                                                 double* spotAngle, int* enabled, double position[3],
                                                 double target[3], int* castShadows, double* shadowSoftness,
                                                 double* attenuation, int* fixedToView, double* intensity,
                                                 double* spotFalloff, int* ambientOnly, double* reserved)
{
    return hostCall(
        "ProARBasicLightParametersGet",
        [&]() -> ProError {
            // The renderer is only checked for null; the light is found by its handle alone.
            if (!renderer) return PRO_TK_BAD_INPUTS;
            const auto record = host().scene().light(light);
            // A stale or foreign light handle is refused as bad input, not read.
            if (!record) return PRO_TK_BAD_INPUTS;
            const ProTestLight& values = record->values;
            put(type, values.type);
            // Copies the stored name into the caller's fixed buffer of PRO_AR_LIGHT_NAME_SIZE.
            copyText(record->name, name, PRO_AR_LIGHT_NAME_SIZE);
            putTriple(color, values.color);
            put(spotAngle, values.spotAngle);
            put(enabled, values.enabled);
            putTriple(position, values.position);
            putTriple(target, values.target);
            // Shadows, attenuation, view fixing and falloff are not kept per light, so these are
            // the host's fixed answers.
            put(castShadows, 1);
            put(shadowSoftness, 0.0);
            put(attenuation, 0.0);
            put(fixedToView, 0);
            put(intensity, values.intensity);
            put(spotFalloff, 0.0);
            // Derived from the type: 1 only for an ambient light.
            put(ambientOnly, values.type == PRO_AR_LIGHT_AMBIENT ? 1 : 0);
            put(reserved, 0.0);
            return PRO_TK_NO_ERROR;
        },
        renderer, light, type, name, color, spotAngle, enabled, position, target, castShadows, shadowSoftness,
        attenuation, fixedToView, intensity, spotFalloff, ambientOnly, reserved);
}

extern "C" ProError ProARHDRILightParametersGet2(void* renderer, ProARLight light,
                                                 wchar_t path[PRO_AR_PATH_SIZE], double* brightness,
                                                 int* castShadows, int* showBackground, double* rotation,
                                                 double* blur, int* reflectionsOnly, double* reserved)
{
    return hostCall(
        "ProARHDRILightParametersGet2",
        [&]() -> ProError {
            // As for basic lights, only a null renderer is refused.
            if (!renderer) return PRO_TK_BAD_INPUTS;
            const auto record = host().scene().light(light);
            if (!record) return PRO_TK_BAD_INPUTS;
            // Only an HDRI light has a path and a rotation; any other type reports the type
            // mismatch.
            if (record->values.type != PRO_AR_LIGHT_HDRI) return PRO_TK_INVALID_TYPE;
            copyText(record->hdriPath, path, PRO_AR_PATH_SIZE);
            // The light's intensity doubles as the HDRI brightness.
            put(brightness, record->values.intensity);
            put(castShadows, 1);
            put(showBackground, 1);
            put(rotation, record->values.hdriRotation);
            put(blur, 0.0);
            put(reflectionsOnly, 0);
            put(reserved, 0.0);
            return PRO_TK_NO_ERROR;
        },
        renderer, light, path, brightness, castShadows, showBackground, rotation, blur, reflectionsOnly,
        reserved);
}

extern "C" ProError ProARGSkyLightParametersGet(void* renderer, ProARLight light, double* turbidity)
{
    return hostCall(
        "ProARGSkyLightParametersGet",
        [&]() -> ProError {
            if (!renderer) return PRO_TK_BAD_INPUTS;
            const auto record = host().scene().light(light);
            if (!record) return PRO_TK_BAD_INPUTS;
            // The same check for sky lights; the store keeps no turbidity, so a fixed 2.0 is
            // reported.
            if (record->values.type != PRO_AR_LIGHT_SKY) return PRO_TK_INVALID_TYPE;
            put(turbidity, 2.0);
            return PRO_TK_NO_ERROR;
        },
        renderer, light, turbidity);
}
