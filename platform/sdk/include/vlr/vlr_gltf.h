/* VeltraLumora glTF exporter. */
#ifndef VLR_VLR_GLTF_H
#define VLR_VLR_GLTF_H

#include "vlr/vlrx.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Writes the scenes as one glTF 2.0 file (.gltf with an external .bin, or
   .glb); returns VLR_SUCCESS or a non-zero status. */
VLR_API int vlrExportToGLTF(const char* path, vlr_context context,
                            vlr_material_system materialSystem, vlrx_context uberContext,
                            const vlr_scene* scenes, size_t sceneCount, unsigned flags);

#ifdef __cplusplus
}
#endif

#endif
