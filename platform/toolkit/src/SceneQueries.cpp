/*
 * Answers the add-in's scene queries from the headless host's scene state: camera parameters by
 * renderer handle, and basic, HDRI and sky light parameters by light handle. Each call is logged
 * first, with every argument shown only as pointer or null, and returns an injected status when a
 * test asked for one. Values the test light records do not hold are filled with fixed defaults.
 * Every output is written through put, putTriple or copyText rather than directly.
 */
#include <algorithm>
#include <string>

#include "HostOutputs.h"
#include "HostState.h"
#include "SceneState.h"
#include "protk/ProARScene.h"

using protk::callLine;
using protk::copyText;
using protk::HostLight;
using protk::HostState;
using protk::put;
using protk::putTriple;
using protk::SceneState;

namespace {

// Output buffers are logged as pointers: their contents are not input.
const void* out(const void* pointer)
{
    // describe(const void*) looks only at whether the pointer is null, so logging outputs this way
    // shows which ones the caller supplied.
    return pointer;
}

}  // namespace

extern "C" ProError ProARGetCameraParameters(void* renderer, int* projectionType, double* fieldOfView,
                                             double* aspect, double* nearClip, double* farClip,
                                             double* focusDistance)
{
    // Logging comes before any argument check, so an injected status wins even over bad inputs.
    if (int injected = HostState::instance().beginCall(
            "ProARGetCameraParameters",
            callLine("ProARGetCameraParameters", out(renderer), out(projectionType), out(fieldOfView),
                     out(aspect), out(nearClip), out(farClip), out(focusDistance))))
        return injected;
    // The renderer is checked after logging, so a null renderer still appears in the call log.
    if (!renderer) return PRO_TK_BAD_INPUTS;
    const auto projection = SceneState::instance().projection(renderer);
    // A renderer that SceneState holds no projection for, for example one never passed to
    // ProTestCameraSet, is reported as not found.
    if (!projection) return PRO_TK_E_NOT_FOUND;
    put(projectionType, *projection);
    // The headless host's fixed lens; only the projection varies.
    put(fieldOfView, 45.0);
    put(aspect, 4.0 / 3.0);
    put(nearClip, 1.0);
    put(farClip, 100000.0);
    put(focusDistance, 1000.0);
    return PRO_TK_NO_ERROR;
}

extern "C" ProError ProARBasicLightParametersGet(void* renderer, ProARLight light, int* type,
                                                 wchar_t name[PRO_AR_LIGHT_NAME_SIZE], double color[3],
                                                 double* spotAngle, int* enabled, double position[3],
                                                 double target[3], int* castShadows, double* shadowSoftness,
                                                 double* attenuation, int* fixedToView, double* intensity,
                                                 double* spotFalloff, int* ambientOnly, double* reserved)
{
    if (int injected = HostState::instance().beginCall(
            "ProARBasicLightParametersGet",
            callLine("ProARBasicLightParametersGet", out(renderer), out(light), out(type), out(name),
                     out(color), out(spotAngle), out(enabled), out(position), out(target), out(castShadows),
                     out(shadowSoftness), out(attenuation), out(fixedToView), out(intensity),
                     out(spotFalloff), out(ambientOnly), out(reserved))))
        return injected;
    if (!renderer) return PRO_TK_BAD_INPUTS;
    // An unknown light handle is bad input here, unlike the camera query, which reports not found.
    const auto record = SceneState::instance().light(light);
    if (!record) return PRO_TK_BAD_INPUTS;
    const ProTestLight& values = record->values;
    put(type, values.type);
    copyText(record->name, name, PRO_AR_LIGHT_NAME_SIZE);
    putTriple(color, values.color);
    put(spotAngle, values.spotAngle);
    put(enabled, values.enabled);
    putTriple(position, values.position);
    putTriple(target, values.target);
    // Fields the test light does not carry get constant values: shadows on, no softness,
    // attenuation or falloff, and not fixed to view.
    put(castShadows, 1);
    put(shadowSoftness, 0.0);
    put(attenuation, 0.0);
    put(fixedToView, 0);
    put(intensity, values.intensity);
    put(spotFalloff, 0.0);
    // Only ambient-type lights report ambientOnly as 1.
    put(ambientOnly, values.type == PRO_AR_LIGHT_AMBIENT ? 1 : 0);
    put(reserved, 0.0);
    return PRO_TK_NO_ERROR;
}

extern "C" ProError ProARHDRILightParametersGet2(void* renderer, ProARLight light,
                                                 wchar_t path[PRO_AR_PATH_SIZE], double* brightness,
                                                 int* castShadows, int* showBackground, double* rotation,
                                                 double* blur, int* reflectionsOnly, double* reserved)
{
    if (int injected = HostState::instance().beginCall(
            "ProARHDRILightParametersGet2",
            callLine("ProARHDRILightParametersGet2", out(renderer), out(light), out(path), out(brightness),
                     out(castShadows), out(showBackground), out(rotation), out(blur), out(reflectionsOnly),
                     out(reserved))))
        return injected;
    if (!renderer) return PRO_TK_BAD_INPUTS;
    const auto record = SceneState::instance().light(light);
    if (!record) return PRO_TK_BAD_INPUTS;
    // A known light of another type is refused with invalid type, so callers can tell a wrong kind
    // of light from an unknown handle.
    if (record->values.type != PRO_AR_LIGHT_HDRI) return PRO_TK_INVALID_TYPE;
    copyText(record->hdriPath, path, PRO_AR_PATH_SIZE);
    // The HDRI brightness reuses the light's intensity field.
    put(brightness, record->values.intensity);
    put(castShadows, 1);
    put(showBackground, 1);
    put(rotation, record->values.hdriRotation);
    put(blur, 0.0);
    put(reflectionsOnly, 0);
    put(reserved, 0.0);
    return PRO_TK_NO_ERROR;
}

extern "C" ProError ProARGSkyLightParametersGet(void* renderer, ProARLight light, double* turbidity)
{
    if (int injected = HostState::instance().beginCall(
            "ProARGSkyLightParametersGet",
            callLine("ProARGSkyLightParametersGet", out(renderer), out(light), out(turbidity))))
        return injected;
    if (!renderer) return PRO_TK_BAD_INPUTS;
    const auto record = SceneState::instance().light(light);
    if (!record) return PRO_TK_BAD_INPUTS;
    if (record->values.type != PRO_AR_LIGHT_SKY) return PRO_TK_INVALID_TYPE;
    // Turbidity is a fixed value and is not read from the light record.
    put(turbidity, 2.0);
    return PRO_TK_NO_ERROR;
}
