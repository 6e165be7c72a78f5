/* VeltraLumora glTF exporter. */
#ifndef VLR_VLR_GLTF_H
#define VLR_VLR_GLTF_H

#include "vlrsdk/vlrx.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Writes the scenes as one glTF 2.0 file (.glb by extension, otherwise
   .gltf with an external .bin beside it; textures are embedded as PNG):
   a node per visible shape, the camera and the point, spot and directional
   lights (KHR_lights_punctual). The material system and support context may
   be null. Returns VLR_SUCCESS or a non-zero status (VLR_ERROR_IO_ERROR when
   a file cannot be written, with the system's cause in errno as
   vlrFrameBufferSaveToFile leaves it). */
VLR_API int vlrExportToGLTF(const char* path, vlr_context context, vlr_material_system materialSystem,
                            vlrx_context uberContext, const vlr_scene* scenes, size_t sceneCount,
                            unsigned flags);

#ifdef __cplusplus
}
#endif

#endif
