#include "vlr_creo/HostRendererCallbacks.h"

namespace vlr_creo {

// The host calls these through C function pointers. Static: C names are
// global, and an exported onInit could be interposed by another library's.
extern "C" {

static int onInit(void*, int) { return 0; }
static int onIgnoredHandle(void*) { return 0; }
static int onClose(void*) { return 0; }
static int onViewport(void*, const double*, const double*, int, int, int, int) { return 0; }
static int onSceneBegin(void*) { return 0; }
static int onSceneEnd(void*) { return 0; }
static int onModelBegin(void*, const wchar_t*, const double (*)[4], void*, void*, void*, void*, int*) { return 0; }
static int onIgnoredItem(void*, void*, void*) { return 0; }
static int onModelEnd(void*, void*) { return 0; }
static int onSurfaceBegin(void*, void*, void*) { return 0; }
static int onIgnoredTriple(void*, void*, void*, void*) { return 0; }
static int onTriangleStrips(void*, int, const int*, const ProARStripVertex* const*, const ProARStripUv* const*) { return 0; }
static int onImageGet(void*, char**, int*, int*, int*) { return 0; }
static int onImageRelease(void*, void**, int) { return 0; }
static int onLights(void*, int, void**) { return 0; }
static int onRenderingEnable(void*, int) { return 0; }
static int onIgnoredInt(void*, int) { return 0; }
static int onIgnoredIntPointer(void*, void*) { return 0; }

}  // extern "C"

HostRendererCallbacks hostRendererCallbacks()
{
    HostRendererCallbacks callbacks{};
    callbacks.init = onInit;                      // 0
    callbacks.slot1 = onIgnoredHandle;            // 1
    callbacks.close = onClose;                    // 2
    callbacks.viewport = onViewport;              // 3
    callbacks.sceneBegin = onSceneBegin;          // 4
    callbacks.sceneEnd = onSceneEnd;              // 5
    callbacks.modelBegin = onModelBegin;          // 6
    callbacks.slot7 = onIgnoredItem;              // 7
    callbacks.modelEnd = onModelEnd;              // 8
    callbacks.surfaceBegin = onSurfaceBegin;      // 9
    callbacks.slot10 = onIgnoredTriple;           // 10
    callbacks.slot11 = onIgnoredItem;             // 11
    callbacks.triangleStrips = onTriangleStrips;  // 12
    callbacks.slot13 = onIgnoredHandle;           // 13
    callbacks.imageGet = onImageGet;              // 14
    callbacks.imageRelease = onImageRelease;      // 15
    callbacks.lights = onLights;                  // 16
    callbacks.renderingEnable = onRenderingEnable;  // 17
    callbacks.slot18 = onIgnoredItem;             // 18
    callbacks.slot19 = onIgnoredInt;              // 19
    callbacks.slot20 = onIgnoredIntPointer;       // 20
    return callbacks;
}

}  // namespace vlr_creo
