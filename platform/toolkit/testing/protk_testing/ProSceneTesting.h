/*
 * Hooks of the headless host that set up what the scene queries of
 * ProARScene.h answer: the camera of a renderer's window and host lights.
 * Not part of the TOOLKIT. Everything made here lives until ProTestReset.
 */
#ifndef PROTK_TESTING_PROSCENETESTING_H
#define PROTK_TESTING_PROSCENETESTING_H

#include "protk/ProARScene.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The values of one host light; null texts read as empty. */
typedef struct ProTestLight {
    int type; /* ProARLightType, or any other value the host may invent */
    const wchar_t* name;
    double color[3];
    double intensity;
    double spotAngle; /* half-angle of the cone, radians */
    int enabled;
    double position[3];
    double target[3];
    const wchar_t* hdriPath;
    double hdriRotation; /* radians */
} ProTestLight;

/* Makes a light to hand to a renderer. PRO_TK_BAD_INPUTS for a null record
   or output, PRO_TK_TEXT_TOO_LONG for a name of PRO_AR_LIGHT_NAME_SIZE or a
   path of PRO_AR_PATH_SIZE characters or more. */
PROTK_API ProError ProTestLightCreate(const ProTestLight* light, ProARLight* handle);

/* The projection the renderer's window shows (ProARProjectionType).
   PRO_TK_BAD_INPUTS for a null renderer. */
PROTK_API ProError ProTestCameraSet(void* renderer, int projectionType);

/* The near and far clip distances (model units) the camera query reports
   for the renderer's window; 1 and 100000 until set. PRO_TK_BAD_INPUTS for
   a null renderer or distances that are not finite with 0 < near < far. */
PROTK_API ProError ProTestCameraClipSet(void* renderer, double nearClip, double farClip);

#ifdef __cplusplus
}
#endif

#endif
