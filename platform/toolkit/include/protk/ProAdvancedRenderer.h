/*
 * The advanced-rendering interface: an add-in registers one table of
 * renderer callbacks and may then become the renderer of graphics windows.
 * The host calls each callback with the renderer handle of one window
 * first; every callback returns 0 on success.
 */
#ifndef PROTK_PROADVANCEDRENDERER_H
#define PROTK_PROADVANCEDRENDERER_H

#include <wchar.h>

#include "protk/ProToolkit.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Pixel formats of the images a renderer hands to the host. */
typedef enum ProPixelFormat { PRO_PIXEL_RGB = 1 } ProPixelFormat;

/* One vertex of a triangle strip as the host lays it out (48 bytes). */
typedef struct ProARStripVertex {
    double normal[3];
    double position[3];
} ProARStripVertex;

/* Texture coordinate of one strip vertex (16 bytes). */
typedef struct ProARStripUv {
    double u;
    double v;
} ProARStripUv;

/* The 21 renderer callbacks in the host's slot order. Slots the host only
   announces are named by their number. */
typedef struct ProARRendererCallbacks {
    int (*init)(void* renderer, int bufferFormatHint);                            /* 0 */
    int (*slot1)(void* renderer);                                                 /* 1 */
    int (*close)(void* renderer);                                                 /* 2 */
    int (*viewport)(void* renderer, const double* view, const double* projection, /* 3 */
                    int width, int height, int reserved1, int reserved2);
    int (*sceneBegin)(void* renderer);                          /* 4 */
    int (*sceneEnd)(void* renderer);                            /* 5 */
    int (*modelBegin)(void* renderer, const wchar_t* modelName, /* 6 */
                      const double (*transform)[4], void* reserved1, void* reserved2, void* reserved3,
                      void* reserved4, int* result);
    int (*slot7)(void* renderer, void* value1, void* value2);         /* 7 */
    int (*modelEnd)(void* renderer, void* reserved);                  /* 8 */
    int (*surfaceBegin)(void* renderer, void* frontSurfaceProperties, /* 9 */
                        void* reserved);
    int (*slot10)(void* renderer, void* value1, void* value2, void* value3);       /* 10 */
    int (*slot11)(void* renderer, void* value1, void* value2);                     /* 11 */
    int (*triangleStrips)(void* renderer, int stripCount, const int* stripLengths, /* 12 */
                          const ProARStripVertex* const* vertices, const ProARStripUv* const* uvs);
    int (*slot13)(void* renderer);                                              /* 13 */
    int (*imageGet)(void* renderer, char** image, int* pixelFormat, int* third, /* 14 */
                    int* fourth);
    int (*imageRelease)(void* renderer, void** image, int reserved); /* 15 */
    int (*lights)(void* renderer, int count, void** lights);         /* 16 */
    int (*renderingEnable)(void* renderer, int enable);              /* 17 */
    int (*slot18)(void* renderer, void* value1, void* value2);       /* 18 */
    int (*slot19)(void* renderer, int value);                        /* 19 */
    int (*slot20)(void* renderer, void* value);                      /* 20 */
} ProARRendererCallbacks;

/* Registers the add-in's renderer callbacks. The host copies the table, so
   the caller need not keep it. PRO_TK_BAD_INPUTS for a null table. */
PROTK_API ProError ProARRendererInitialize(const ProARRendererCallbacks* callbacks);

/* set 1 makes the add-in the renderer of the window: the host calls the
   window's init callback and then writes the window's renderer handle. A
   window released with set 0 and set again is initialised again: its init
   callback runs once more, with the same handle, and the host pushes no
   scene with it (the add-in keeps what it was given).
   set 0 releases the window and writes the same handle. A window keeps its
   handle while it is open. PRO_TK_BAD_INPUTS for a null output or another
   set value, PRO_TK_E_NOT_FOUND for an unknown window, PRO_TK_BAD_CONTEXT
   without registered callbacks (set 1) or for a window that is not bound
   (set 0), PRO_TK_GENERAL_ERROR when the init callback fails. */
PROTK_API ProError ProTkAdvancedRendererSet(int set, int windowId, void** renderer);

#ifdef __cplusplus
}
#endif

#endif
