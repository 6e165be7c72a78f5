/*
 * Surface properties and appearances: every surface the host pushes to a
 * renderer carries surface properties, which name an appearance (colours,
 * scalar weights, texts and, for advanced appearances, a parameter list) and
 * hold the surface's colour-texture and bump-map placements.
 *
 * Every output is passed by address; a null address asks for nothing. Wide
 * text outputs are buffers of PRO_AR_TEXT_SIZE characters, zero-terminated.
 */
#ifndef PROTK_PROAPPEARANCE_H
#define PROTK_PROAPPEARANCE_H

#include <stddef.h>
#include <wchar.h>

#include "protk/ProArray.h"
#include "protk/ProToolkit.h"

#ifdef __cplusplus
extern "C" {
#endif

#define PRO_AR_TEXT_SIZE 260

typedef struct ProSurfacePropertiesObject* ProSurfaceProperties;
typedef struct ProAppearanceObject* ProAppearance;

/* Kinds of an advanced parameter's value. */
typedef enum ProARValueKind {
    PRO_AR_VALUE_TRIPLE = 0, /* values[0..2] */
    PRO_AR_VALUE_SCALAR = 3, /* values[0] */
    PRO_AR_VALUE_FACTOR = 4, /* values[0] */
    PRO_AR_VALUE_FLAG = 5    /* flag */
} ProARValueKind;

/* The value of one advanced parameter (48 bytes). */
typedef struct ProARAdvancedValue {
    int kind; /* ProARValueKind */
    int reserved0;
    union {
        double values[3];
        int flag;
    } data;
    double reserved1[2];
} ProARAdvancedValue;

/* One entry of an advanced appearance's parameter list (56 bytes). */
typedef struct ProARAdvancedParameter {
    int id;
    int reserved0;
    ProARAdvancedValue value;
} ProARAdvancedParameter;

/* Entries of the texture-type list of an appearance. */
typedef enum ProTextureType {
    PRO_TEXTURE_TYPE_NONE = -1,
    PRO_TEXTURE_TYPE_BUMP = 0,
    PRO_TEXTURE_TYPE_COLOR = 1
} ProTextureType;

/* The kind a texture placement reports: an image applied as colour, or an
   image applied as a bump map. */
#define PRO_TEXTURE_KIND_COLOR 1
#define PRO_TEXTURE_KIND_BUMP 4

/* The appearance the surface properties name. PRO_TK_BAD_INPUTS for a null
   output or unknown surface properties, PRO_TK_E_NOT_FOUND when they name
   none. */
PROTK_API ProError ProSurfpropAppearanceGet(ProSurfaceProperties surfaceProperties,
                                            ProAppearance* appearance);

/* The basic parameters of an appearance. advanced is 1 when the appearance
   is described by its advanced parameters instead. PRO_TK_BAD_INPUTS for an
   unknown appearance. */
PROTK_API ProError ProARBasicAppearanceParametersGet(
    ProAppearance appearance, double* ambient, double color[3], double* diffuse, double highlightColor[3],
    double* shininess, double* highlight, double* reflection, double* transparency, int* advanced,
    wchar_t name[PRO_AR_TEXT_SIZE], wchar_t label[PRO_AR_TEXT_SIZE], wchar_t description[PRO_AR_TEXT_SIZE],
    wchar_t keywords[PRO_AR_TEXT_SIZE]);

/* The advanced parameters: the appearance's flag, a reserved value and a
   new host array of ProARAdvancedParameter (possibly empty) that the caller
   frees with ProArrayFree. PRO_TK_BAD_INPUTS for an unknown appearance. */
PROTK_API ProError ProARAdvancedAppearanceParametersGet(ProAppearance appearance, int* flag, void** reserved,
                                                        ProARAdvancedParameter** parameters);

/* A new host array of ProTextureType entries that the caller frees with
   ProArrayFree, or null when the appearance lists no textures.
   PRO_TK_BAD_INPUTS for a null output or an unknown appearance. */
PROTK_API ProError ProAppearanceTextureTypesGet(ProAppearance appearance, int** types);

/* The colour-texture placement of the surface: kind, placement, scale and
   offset (two doubles each) and the image path. PRO_TK_E_NOT_FOUND when the
   surface has none, PRO_TK_BAD_INPUTS for unknown surface properties. */
PROTK_API ProError ProSurfpropTexturePropertiesGet2(ProSurfaceProperties surfaceProperties, int* kind,
                                                    int* placement, double scale[2], double offset[2],
                                                    wchar_t path[PRO_AR_TEXT_SIZE]);

/* The bump-map placement of the surface: as the colour texture, plus the
   angle and the bump height. */
PROTK_API ProError ProSurfpropBumpPropertiesGet2(ProSurfaceProperties surfaceProperties, int* kind,
                                                 int* placement, double scale[2], double offset[2],
                                                 double* angle, double* height,
                                                 wchar_t path[PRO_AR_TEXT_SIZE]);

#ifdef __cplusplus
}

static_assert(sizeof(ProARAdvancedParameter) == 56, "host layout of a parameter entry");
static_assert(offsetof(ProARAdvancedParameter, value.kind) == 8, "host layout of a parameter entry");
static_assert(offsetof(ProARAdvancedParameter, value.data) == 16, "host layout of a parameter entry");
#endif

#endif
