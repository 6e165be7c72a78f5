/*
 * VeltraLumora support library: the uber material.
 *
 * An uber material is a flat set of parameters addressed by id (0x100 to
 * 0x133). A parameter holds a value (4 floats or an unsigned) or a link to
 * a material node (an image texture, say) or to another uber material; the
 * last set of an id wins. Changes take effect at vlrxMaterialCommit.
 *
 * vlrxDeleteContext also ends the handles of the context's materials;
 * shapes keep the materials attached to them.
 */
#ifndef VLR_VLRX_H
#define VLR_VLRX_H

#include "vlrsdk/vlr.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct _vlrxcontext* vlrx_context;
typedef struct _vlrxmaterial* vlrx_material;

#define VLRX_MATERIAL_UBER 1

/* Parameter ids */
#define VLRX_UBER_DIFFUSE_COLOR 0x100
#define VLRX_UBER_DIFFUSE_WEIGHT 0x101
#define VLRX_UBER_DIFFUSE_ROUGHNESS 0x102
#define VLRX_UBER_DIFFUSE_NORMAL 0x103
#define VLRX_UBER_REFLECTION_COLOR 0x104
#define VLRX_UBER_REFLECTION_WEIGHT 0x105
#define VLRX_UBER_REFLECTION_ROUGHNESS 0x106
#define VLRX_UBER_REFLECTION_ANISOTROPY 0x107
#define VLRX_UBER_REFLECTION_ANISOTROPY_ROTATION 0x108
#define VLRX_UBER_REFLECTION_MODE 0x109
#define VLRX_UBER_REFLECTION_IOR 0x10A
#define VLRX_UBER_REFLECTION_METALNESS 0x10A
#define VLRX_UBER_REFLECTION_NORMAL 0x10C
#define VLRX_UBER_REFRACTION_COLOR 0x10D
#define VLRX_UBER_REFRACTION_WEIGHT 0x10E
#define VLRX_UBER_REFRACTION_ROUGHNESS 0x10F
#define VLRX_UBER_REFRACTION_IOR 0x110
#define VLRX_UBER_REFRACTION_NORMAL 0x111
#define VLRX_UBER_REFRACTION_THIN_SURFACE 0x112
#define VLRX_UBER_REFRACTION_ABSORPTION_COLOR 0x113
#define VLRX_UBER_REFRACTION_ABSORPTION_DISTANCE 0x114
#define VLRX_UBER_REFRACTION_CAUSTICS 0x115
#define VLRX_UBER_COATING_COLOR 0x116
#define VLRX_UBER_COATING_WEIGHT 0x117
#define VLRX_UBER_COATING_ROUGHNESS 0x118
#define VLRX_UBER_COATING_MODE 0x119
#define VLRX_UBER_COATING_IOR 0x11A
#define VLRX_UBER_COATING_METALNESS 0x11B
#define VLRX_UBER_COATING_NORMAL 0x11C
#define VLRX_UBER_COATING_TRANSMISSION_COLOR 0x11D
#define VLRX_UBER_COATING_THICKNESS 0x11E
#define VLRX_UBER_SHEEN 0x11F
#define VLRX_UBER_SHEEN_TINT 0x120
#define VLRX_UBER_SHEEN_WEIGHT 0x121
#define VLRX_UBER_EMISSION_COLOR 0x122
#define VLRX_UBER_EMISSION_MODE 0x124
#define VLRX_UBER_TRANSPARENCY 0x125
#define VLRX_UBER_DISPLACEMENT 0x126
#define VLRX_UBER_SSS_SCATTER_COLOR 0x127
#define VLRX_UBER_SSS_SCATTER_DISTANCE 0x128
#define VLRX_UBER_SSS_SCATTER_DIRECTION 0x129
#define VLRX_UBER_SSS_WEIGHT 0x12A
#define VLRX_UBER_SSS_MULTISCATTER 0x12B
#define VLRX_UBER_BACKSCATTER_WEIGHT 0x12C
#define VLRX_UBER_BACKSCATTER_COLOR 0x12D
#define VLRX_UBER_BLEND_COLOR0 0x12E
#define VLRX_UBER_BLEND_COLOR1 0x12F
#define VLRX_UBER_BLEND_WEIGHT 0x130
#define VLRX_UBER_TWOSIDED_FRONT_FACE 0x131
#define VLRX_UBER_EMISSION_WEIGHT 0x132
#define VLRX_UBER_FRESNEL_SCHLICK_APPROXIMATION 0x133

/* Mode values */
#define VLRX_UBER_MODE_PBR 1
#define VLRX_UBER_MODE_METALNESS 2
#define VLRX_UBER_EMISSION_MODE_SINGLESIDED 1
#define VLRX_UBER_EMISSION_MODE_DOUBLESIDED 2

VLR_API int vlrxCreateContext(vlr_material_system materialSystem, unsigned flags, vlrx_context* out);
VLR_API int vlrxDeleteContext(vlrx_context context);
VLR_API int vlrxCreateMaterial(vlrx_context context, unsigned type, vlrx_material* out);
VLR_API int vlrxMaterialDelete(vlrx_context context, vlrx_material material);
VLR_API int vlrxMaterialSetParameterU(vlrx_context context, vlrx_material material, unsigned parameter,
                                      unsigned value);
VLR_API int vlrxMaterialSetParameterF(vlrx_context context, vlrx_material material, unsigned parameter,
                                      float x, float y, float z, float w);
VLR_API int vlrxMaterialSetParameterN(vlrx_context context, vlrx_material material, unsigned parameter,
                                      vlr_material_node node);
VLR_API int vlrxMaterialSetParameterUber(vlrx_context context, vlrx_material material, unsigned parameter,
                                         vlrx_material other);
VLR_API int vlrxShapeAttachMaterial(vlrx_context context, vlr_shape shape, vlrx_material material);
VLR_API int vlrxMaterialCommit(vlrx_context context, vlrx_material material);

#ifdef __cplusplus
}
#endif

#endif
