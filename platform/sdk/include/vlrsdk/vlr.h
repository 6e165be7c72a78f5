/*
 * VeltraLumora renderer core API: contexts, scenes, meshes, lights, cameras,
 * images, frame buffers and material nodes.
 *
 * Plain C surface. Every function returns a status (VLR_SUCCESS = 0) unless
 * stated; objects come back through an out argument and are released with
 * vlrObjectDelete. Deleting an object that other objects still use is safe:
 * each object keeps what it references alive until it lets go of it.
 * Deleting a shape also detaches it from every scene it is attached to (a
 * render pass or export already under way keeps what it took).
 * Handles are never reused: a null handle gives VLR_ERROR_NULLPTR, a deleted,
 * unknown or wrong kind of handle VLR_ERROR_INVALID_OBJECT, and objects of
 * two contexts used together VLR_ERROR_INVALID_CONTEXT. A failing call
 * changes nothing and leaves its out arguments alone.
 *
 * Threads: all calls on a context and on the objects made in it are
 * serialised by the context, so a render pass and scene edits from another
 * thread never overlap.
 *
 * Conventions
 * - Units: metres. Angles: radians.
 * - Matrices: 16 floats describing an object-to-world transform acting on
 *   column vectors (p' = M p). With transpose != 0 the floats are the rows
 *   of M (translation in elements 3, 7, 11); with transpose == 0 they are its
 *   columns (translation in elements 12, 13, 14).
 * - Camera: in its own frame it looks down -Z with +Y up and +X right; its
 *   transform is camera-to-world (the rotation part may carry a uniform
 *   scale, which is ignored). Focal length and sensor size are in metres,
 *   the lens shift is a fraction of the sensor size.
 * - Lights: a point light sits at its frame's origin; directional and spot
 *   lights shine along their frame's -Z. Point and spot "radiant power" is
 *   radiant intensity in W/sr per channel; a directional light's is the
 *   irradiance in W/m^2 on a surface facing it. An environment light maps an
 *   equirectangular image around its frame's +Y axis.
 * - Strings: narrow, UTF-8 where they name files.
 */
#ifndef VLR_VLR_H
#define VLR_VLR_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define VLR_API __attribute__((visibility("default")))
#else
#define VLR_API
#endif

#define VLR_API_VERSION 0x103305

/* Status codes */
#define VLR_SUCCESS 0
#define VLR_ERROR_COMPUTE_API_NOT_SUPPORTED -1
#define VLR_ERROR_OUT_OF_SYSTEM_MEMORY -2
#define VLR_ERROR_OUT_OF_VIDEO_MEMORY -3
#define VLR_ERROR_INVALID_LIGHTPATH_EXPR -5
#define VLR_ERROR_INVALID_IMAGE -6
#define VLR_ERROR_INVALID_AA_METHOD -7
#define VLR_ERROR_UNSUPPORTED_IMAGE_FORMAT -8
#define VLR_ERROR_INVALID_GL_TEXTURE -9
#define VLR_ERROR_INVALID_CL_IMAGE -10
#define VLR_ERROR_INVALID_OBJECT -11
#define VLR_ERROR_INVALID_PARAMETER -12
#define VLR_ERROR_INVALID_TAG -13
#define VLR_ERROR_INVALID_LIGHT -14
#define VLR_ERROR_INVALID_CONTEXT -15
#define VLR_ERROR_UNIMPLEMENTED -16
#define VLR_ERROR_INVALID_API_VERSION -17
#define VLR_ERROR_INTERNAL_ERROR -18
#define VLR_ERROR_IO_ERROR -19
#define VLR_ERROR_UNSUPPORTED_SHADER_PARAMETER_TYPE -20
#define VLR_ERROR_MATERIAL_STACK_OVERFLOW -21
#define VLR_ERROR_INVALID_PARAMETER_TYPE -22
#define VLR_ERROR_UNSUPPORTED -23
#define VLR_ERROR_OPENCL_OUT_OF_HOST_MEMORY -24
#define VLR_ERROR_OPENGL -25
#define VLR_ERROR_OPENCL -26
#define VLR_ERROR_NULLPTR -27
#define VLR_ERROR_NODETYPE -28
#define VLR_ERROR_ABORTED -29

/* Device creation flags: one bit per device. */
#define VLR_CREATION_FLAGS_ENABLE_GPU0 0x1
#define VLR_CREATION_FLAGS_ENABLE_GPU1 0x2
#define VLR_CREATION_FLAGS_ENABLE_GPU2 0x4
#define VLR_CREATION_FLAGS_ENABLE_GPU3 0x8
#define VLR_CREATION_FLAGS_ENABLE_CPU 0x10

/* Context info keys: device names. */
#define VLR_CONTEXT_GPU0_NAME 0x127
#define VLR_CONTEXT_GPU1_NAME 0x128
#define VLR_CONTEXT_GPU2_NAME 0x129
#define VLR_CONTEXT_GPU3_NAME 0x12A
#define VLR_CONTEXT_CPU_NAME 0x12B
#define VLR_CONTEXT_GPU4_NAME 0x12C
#define VLR_CONTEXT_GPU5_NAME 0x12D
#define VLR_CONTEXT_GPU6_NAME 0x12E
#define VLR_CONTEXT_GPU7_NAME 0x12F
#define VLR_CONTEXT_GPU8_NAME 0x142
#define VLR_CONTEXT_GPU15_NAME 0x149
/* What this renderer offers beyond the renderer's published declarations.
   Defining VLR_PUBLISHED_DECLARATIONS_ONLY hides it, so that code using it
   can be checked to build against the published declarations alone. */
#ifndef VLR_PUBLISHED_DECLARATIONS_ONLY
/* Context info key: why the context's latest pass failed. */
#define VLR_CONTEXT_LAST_ERROR_MESSAGE 0x150
/* A call that fails to write a file with VLR_ERROR_IO_ERROR leaves the
   system's cause in errno (0 when there is none). */
#define VLR_IO_ERROR_CAUSE_IN_ERRNO 1
#endif

/* Frame buffer info key: the pixel data (rows of pixels, top row first). */
#define VLR_FRAMEBUFFER_DATA 0x1303

/* Image and frame buffer component types. */
#define VLR_COMPONENT_TYPE_UINT8 1
#define VLR_COMPONENT_TYPE_FLOAT16 2
#define VLR_COMPONENT_TYPE_FLOAT32 3

/* Outputs (AOVs). */
#define VLR_AOV_COLOR 0

/* Camera modes. */
#define VLR_CAMERA_MODE_PERSPECTIVE 1
#define VLR_CAMERA_MODE_ORTHOGRAPHIC 2

/* Material node types. */
#define VLR_MATERIAL_NODE_IMAGE_TEXTURE 14

typedef void* vlr_object;
typedef void* vlr_context;
typedef void* vlr_scene;
typedef void* vlr_shape;
typedef void* vlr_light;
typedef void* vlr_camera;
typedef void* vlr_image;
typedef void* vlr_framebuffer;
typedef void* vlr_material_system;
typedef void* vlr_material_node;

typedef struct vlr_image_format {
    int num_components;
    int type;
} vlr_image_format;

typedef struct vlr_image_desc {
    unsigned image_width;
    unsigned image_height;
    unsigned image_depth;
    unsigned image_row_pitch;
    unsigned image_slice_pitch;
} vlr_image_desc;

typedef struct vlr_framebuffer_desc {
    unsigned fb_width;
    unsigned fb_height;
} vlr_framebuffer_desc;

/* Plug-ins: returns the plug-in id, or -1 when the library is unknown. */
VLR_API int vlrRegisterPlugin(const char* libraryName);

/* Contexts. creationFlags names exactly one device the library offers;
   others give VLR_ERROR_UNSUPPORTED. */
VLR_API int vlrCreateContext(int apiVersion, const int* pluginIds, size_t pluginCount, unsigned creationFlags,
                             const void* properties, const char* cachePath, vlr_context* outContext);
VLR_API int vlrContextSetActivePlugin(vlr_context context, int pluginId);
/* Device names by info key (VLR_CONTEXT_*_NAME; empty for a device that is
   not offered), and under VLR_CONTEXT_LAST_ERROR_MESSAGE why the latest
   vlrContextRender on the context failed, in words beyond its status
   (such as "a model's world coordinate (...) lies beyond the
   renderer's range (...)"; empty when the latest pass succeeded). With data null,
   *sizeRet is the length of the text without a terminating NUL. Otherwise
   at most `size` bytes are written: the text, then a NUL when room is
   left; *sizeRet counts the bytes written. */
VLR_API int vlrContextGetInfo(vlr_context context, unsigned info, size_t size, void* data, size_t* sizeRet);
/* Parameters: "preview", "maxRecursion", "texturecompression" (1u) and
   "raycastepsilon" (1f, finite, not negative).
   Rays leaving a surface start off it, and shadow rays stop short of the
   surface or light they aim at, by a distance the renderer derives from the
   floating-point precision of the points involved: a bound on the rounding
   of the hit point along the surface's normal, from the triangle's corners
   and its transform, and one float step more (and the rounding of the
   shadow ray's length at its far end). It follows the model's size and its
   distance from the origin, so parts of a few millimetres cast shadows in a
   model of metres or kilometres. "raycastepsilon" scales that distance:
   0.02 (the default) leaves it as derived, larger values move the rays
   further off in proportion (0.2: ten times), smaller values change nothing
   (the derived distance is the least that clears the rounding). */
VLR_API int vlrContextSetParameter1u(vlr_context context, const char* name, unsigned value);
VLR_API int vlrContextSetParameter1f(vlr_context context, const char* name, float value);
VLR_API int vlrContextSetScene(vlr_context context, vlr_scene scene);
/* Only VLR_AOV_COLOR; a null frame buffer detaches it. */
VLR_API int vlrContextSetAOV(vlr_context context, unsigned aov, vlr_framebuffer frameBuffer);
/* Adds one pass of the scene (the background without one) to the colour
   output, whose pixels then read as the average of its passes; without a
   colour output VLR_ERROR_INVALID_PARAMETER. */
VLR_API int vlrContextRender(vlr_context context);
/* Writes the image of the source's passes into the destination (same size):
   display-ready when displayReady != 0, else the plain average. */
VLR_API int vlrContextResolveFrameBuffer(vlr_context context, vlr_framebuffer source,
                                         vlr_framebuffer destination, int displayReady);

VLR_API int vlrContextCreateScene(vlr_context context, vlr_scene* out);
/* Strides are in bytes (0: packed). Each face corner has a position, a
   normal and a texcoord index; null normal or texcoord indices mean the
   vertex indices. Faces have 3 or 4 (split in two) vertices. Normals and
   texcoords may be absent (null or count 0). The arrays are copied. */
VLR_API int vlrContextCreateMesh(vlr_context context, const float* vertices, size_t numVertices,
                                 int vertexStride, const float* normals, size_t numNormals, int normalStride,
                                 const float* texcoords, size_t numTexcoords, int texcoordStride,
                                 const int* vertexIndices, int vertexIndexStride, const int* normalIndices,
                                 int normalIndexStride, const int* texcoordIndices, int texcoordIndexStride,
                                 const int* numFaceVertices, size_t numFaces, vlr_shape* out);
VLR_API int vlrContextCreatePointLight(vlr_context context, vlr_light* out);
VLR_API int vlrContextCreateDirectionalLight(vlr_context context, vlr_light* out);
VLR_API int vlrContextCreateSpotLight(vlr_context context, vlr_light* out);
VLR_API int vlrContextCreateEnvironmentLight(vlr_context context, vlr_light* out);
VLR_API int vlrContextCreateSkyLight(vlr_context context, vlr_light* out);
VLR_API int vlrContextCreateCamera(vlr_context context, vlr_camera* out);
/* 3 or 4 components of type UINT8 (sRGB-encoded) or FLOAT32 (linear);
   depth 1; row pitch 0 means packed rows. */
VLR_API int vlrContextCreateImage(vlr_context context, vlr_image_format format, const vlr_image_desc* desc,
                                  const void* data, vlr_image* out);
/* PNG, JPEG, BMP (sRGB-encoded) or HDR (linear), from a regular file. A file
   that cannot be opened or is not a regular file gives VLR_ERROR_IO_ERROR,
   one that cannot be decoded (or is truncated) VLR_ERROR_INVALID_IMAGE.
   Images of more than 67108864 pixels (8192 x 8192), from a file or from
   memory, give VLR_ERROR_OUT_OF_SYSTEM_MEMORY; a file's size is read from
   its header before anything is decoded. */
VLR_API int vlrContextCreateImageFromFile(vlr_context context, const char* path, vlr_image* out);
/* 3 or 4 components of type FLOAT32. */
VLR_API int vlrContextCreateFrameBuffer(vlr_context context, vlr_image_format format,
                                        const vlr_framebuffer_desc* desc, vlr_framebuffer* out);
VLR_API int vlrContextCreateMaterialSystem(vlr_context context, unsigned reserved, vlr_material_system* out);

/* Objects: releases the caller's handle. Support-library objects (vlrx.h)
   are released there instead. */
VLR_API int vlrObjectDelete(vlr_object object);

/* Scenes */
VLR_API int vlrSceneAttachShape(vlr_scene scene, vlr_shape shape);
VLR_API int vlrSceneAttachLight(vlr_scene scene, vlr_light light);
/* Attaching an object again changes nothing; a null camera unsets it. */
VLR_API int vlrSceneSetCamera(vlr_scene scene, vlr_camera camera);

/* Shapes */
VLR_API int vlrShapeSetTransform(vlr_shape shape, int transpose, const float* transform);
VLR_API int vlrShapeSetVisibility(vlr_shape shape, int visible);
/* A material node (an image texture becomes the diffuse colour) or, through
   vlrxShapeAttachMaterial, an uber material: the latest call wins. */
VLR_API int vlrShapeSetMaterial(vlr_shape shape, vlr_material_node node);

/* Lights */
VLR_API int vlrLightSetTransform(vlr_light light, int transpose, const float* transform);
VLR_API int vlrPointLightSetRadiantPower3f(vlr_light light, float r, float g, float b);
VLR_API int vlrDirectionalLightSetRadiantPower3f(vlr_light light, float r, float g, float b);
VLR_API int vlrSpotLightSetRadiantPower3f(vlr_light light, float r, float g, float b);
/* Inner and outer half-angles of the cone, radians; full power inside the
   inner cone, a smooth falloff to zero at the outer one. */
VLR_API int vlrSpotLightSetConeShape(vlr_light light, float innerAngle, float outerAngle);
VLR_API int vlrEnvironmentLightSetImage(vlr_light light, vlr_image image);
/* Direction towards the sun, in world space. */
VLR_API int vlrSkyLightSetDirection(vlr_light light, float x, float y, float z);
VLR_API int vlrSkyLightSetScale(vlr_light light, float scale);

/* Cameras */
VLR_API int vlrCameraSetMode(vlr_camera camera, unsigned mode);
VLR_API int vlrCameraLookAt(vlr_camera camera, float posx, float posy, float posz, float atx, float aty,
                            float atz, float upx, float upy, float upz);
VLR_API int vlrCameraSetTransform(vlr_camera camera, int transpose, const float* transform);
VLR_API int vlrCameraSetFocalLength(vlr_camera camera, float focalLength);
VLR_API int vlrCameraSetSensorSize(vlr_camera camera, float width, float height);
VLR_API int vlrCameraSetLensShift(vlr_camera camera, float shiftx, float shifty);
VLR_API int vlrCameraSetOrthoWidth(vlr_camera camera, float width);
VLR_API int vlrCameraSetOrthoHeight(vlr_camera camera, float height);
VLR_API int vlrCameraSetNearPlane(vlr_camera camera, float nearPlane);
VLR_API int vlrCameraSetFarPlane(vlr_camera camera, float farPlane);

/* Frame buffers. VLR_FRAMEBUFFER_DATA: with data null, *sizeRet is the size
   of the pixel data (4 bytes per component); otherwise at most `size` bytes
   are copied and *sizeRet counts them. */
VLR_API int vlrFrameBufferGetInfo(vlr_framebuffer frameBuffer, unsigned info, size_t size, void* data,
                                  size_t* sizeRet);
/* Clears the pixels and restarts the accumulation of passes. */
VLR_API int vlrFrameBufferClear(vlr_framebuffer frameBuffer);
/* Writes the frame buffer as an 8-bit RGB PNG (values taken as
   display-ready: clamped to [0, 1], scaled by 255 and rounded). The image
   goes to a temporary file beside the target that replaces it only once
   every byte is written: a file that cannot be written gives
   VLR_ERROR_IO_ERROR, with the system's cause in errno (0 when there is
   none, as for a folder at the path), and leaves an existing file at the
   path as it was. A replaced file keeps its permission bits, and its owner
   and group where the process may set them. */
VLR_API int vlrFrameBufferSaveToFile(vlr_framebuffer frameBuffer, const char* path);

/* Material system (reserved: 0) and nodes of any type with named inputs; the
   latest set of an input wins, a null node or image unsets it, and a link
   that would close a cycle gives VLR_ERROR_INVALID_PARAMETER. */
VLR_API int vlrMaterialSystemCreateNode(vlr_material_system system, unsigned type, vlr_material_node* out);
VLR_API int vlrMaterialNodeSetInputU(vlr_material_node node, const char* input, unsigned value);
VLR_API int vlrMaterialNodeSetInputF(vlr_material_node node, const char* input, float x, float y, float z,
                                     float w);
VLR_API int vlrMaterialNodeSetInputN(vlr_material_node node, const char* input, vlr_material_node input_node);
VLR_API int vlrMaterialNodeSetInputImageData(vlr_material_node node, const char* input, vlr_image image);

#ifdef __cplusplus
}
#endif

#endif
