/*
 * What a renderer asks the host about the scene being pushed to it: the
 * camera of its window and the parameters of each light.
 *
 * Host conventions: model units are millimetres; positions are in world
 * coordinates; a spot light's angle is the half-angle of its cone in
 * radians (the unit the renderer's cone takes, so a renderer passes it on
 * as it is); an environment (HDRI) light's rotation about the vertical axis
 * is in radians.
 *
 * Every output is passed by address; a null address asks for nothing.
 */
#ifndef PROTK_PROARSCENE_H
#define PROTK_PROARSCENE_H

#include <wchar.h>

#include "protk/ProToolkit.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Size in wide characters of a light-name buffer and of a path buffer. */
#define PRO_AR_LIGHT_NAME_SIZE 32
#define PRO_AR_PATH_SIZE 260

typedef enum ProARProjectionType {
    PRO_AR_PROJECTION_ORTHOGRAPHIC = 0,
    PRO_AR_PROJECTION_PERSPECTIVE = 1
} ProARProjectionType;

typedef enum ProARLightType {
    PRO_AR_LIGHT_AMBIENT = 0,
    PRO_AR_LIGHT_DIRECTIONAL = 1,
    PRO_AR_LIGHT_POINT = 2,
    PRO_AR_LIGHT_SPOT = 3,
    PRO_AR_LIGHT_HDRI = 4,
    PRO_AR_LIGHT_SKY = 5
} ProARLightType;

/* A light as the host hands it to the lights callback. */
typedef void* ProARLight;

/* The camera of the renderer's window. PRO_TK_BAD_INPUTS for a null
   renderer, PRO_TK_E_NOT_FOUND while the window has shown no view. */
PROTK_API ProError ProARGetCameraParameters(void* renderer, int* projectionType, double* fieldOfView,
                                            double* aspect, double* nearClip, double* farClip,
                                            double* focusDistance);

/* The parameters every light has. type is a ProARLightType; enabled is 0
   for a light switched off. colour times intensity is the light's power.
   PRO_TK_BAD_INPUTS for a null renderer or an unknown light. */
PROTK_API ProError ProARBasicLightParametersGet(void* renderer, ProARLight light, int* type,
                                                wchar_t name[PRO_AR_LIGHT_NAME_SIZE], double color[3],
                                                double* spotAngle, int* enabled, double position[3],
                                                double target[3], int* castShadows, double* shadowSoftness,
                                                double* attenuation, int* fixedToView, double* intensity,
                                                double* spotFalloff, int* ambientOnly, double* reserved);

/* The image and rotation of an environment light. PRO_TK_BAD_INPUTS for a
   null renderer or an unknown light, PRO_TK_INVALID_TYPE for a light of
   another type. */
PROTK_API ProError ProARHDRILightParametersGet2(void* renderer, ProARLight light,
                                                wchar_t path[PRO_AR_PATH_SIZE], double* brightness,
                                                int* castShadows, int* showBackground, double* rotation,
                                                double* blur, int* reflectionsOnly, double* reserved);

/* The sky model of a sky light. Errors as for the environment light. */
PROTK_API ProError ProARGSkyLightParametersGet(void* renderer, ProARLight light, double* turbidity);

#ifdef __cplusplus
}
#endif

#endif
