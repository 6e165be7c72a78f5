/*
 * Hooks of the headless host that make appearances and surface properties
 * for tests and the host program. Not part of the TOOLKIT. Everything made
 * here lives until ProTestReset.
 */
#ifndef PROTK_TESTING_PROAPPEARANCETESTING_H
#define PROTK_TESTING_PROAPPEARANCETESTING_H

#include <stddef.h>

#include "protk/ProAppearance.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The basic parameters; null texts read as empty. */
typedef struct ProTestAppearanceBasic {
    double ambient;
    double color[3];
    double diffuse;
    double highlightColor[3];
    double shininess;
    double highlight;
    double reflection;
    double transparency;
    int advanced;
    const wchar_t* name;
    const wchar_t* label;
    const wchar_t* description;
    const wchar_t* keywords;
} ProTestAppearanceBasic;

/* A colour-texture or bump-map placement; a null path reads as empty. */
typedef struct ProTestTexture {
    int kind;
    int placement;
    double scale[2];
    double offset[2];
    double angle;
    double height;
    const wchar_t* path;
} ProTestTexture;

/* Makes an appearance. textureTypes null: the appearance lists no textures
   (its texture-type query returns a null array). PRO_TK_BAD_INPUTS for a null
   basic record or output, or a negative count with a non-null list;
   PRO_TK_TEXT_TOO_LONG for a text of PRO_AR_TEXT_SIZE characters or more. */
PROTK_API ProError ProTestAppearanceCreate(const ProTestAppearanceBasic* basic, int advancedFlag,
                                           const ProARAdvancedParameter* parameters, int parameterCount,
                                           const int* textureTypes, int textureTypeCount,
                                           ProAppearance* appearance);

/* Makes surface properties naming the appearance (null: none) with optional
   colour-texture and bump-map placements. PRO_TK_BAD_INPUTS for a null
   output or an unknown appearance, PRO_TK_TEXT_TOO_LONG for a path that does
   not fit. */
PROTK_API ProError ProTestSurfacePropertiesCreate(ProAppearance appearance,
                                                  const ProTestTexture* colorTexture,
                                                  const ProTestTexture* bumpTexture,
                                                  ProSurfaceProperties* surfaceProperties);

/* Host arrays handed out and not yet freed. */
PROTK_API size_t ProTestLiveArrayCount(void);

#ifdef __cplusplus
}
#endif

#endif
