/*
 * Connects the host's table of renderer callbacks to Window members. Each C-linkage function
 * passes its renderer handle and arguments to Plugin::callWindow. callWindow finds the Window for
 * that handle: it binds a handle it has not seen to the current window's Window and uses the
 * current window for a null handle. It then runs the member and turns any failure into the int the
 * host receives. hostRendererCallbacks puts these functions into the table's slots, and one
 * handler can fill several slots whose signatures match.
 */
#include "vlr_creo/HostRendererCallbacks.h"

#include "vlr_creo/Plugin.h"
#include "vlr_creo/Window.h"

namespace vlr_creo {

// The host calls these through C function pointers. Static: C names are
// global, and an exported onInit could be interposed by another library's.
// Each hands its arguments on unchanged to its Window member; callWindow
// keeps every failure from reaching the host.
extern "C" {

static int onInit(void* renderer, int bufferFormatHint)
{
    // When renderer is new and the current window's Window already holds another handle,
    // windowForHandle throws. The host then gets the failure status, or 0 with
    // ignore_render_errors.
    return plugin.callWindow(renderer, &Window::initRenderer, bufferFormatHint);
}

static int onIgnoredHandle(void* renderer)
{
    // Even a call whose member is named as ignored goes through callWindow, so it can bind a new
    // handle and always releases windows that closed.
    return plugin.callWindow(renderer, &Window::ignoreHandle);
}

static int onClose(void* renderer)
{
    return plugin.callWindow(renderer, &Window::close);
}

static int onViewport(void* renderer, const double* view, const double* projection, int width, int height,
                      int reserved1, int reserved2)
{
    return plugin.callWindow(renderer, &Window::setViewport, view, projection, width, height, reserved1,
                             reserved2);
}

static int onSceneBegin(void* renderer)
{
    return plugin.callWindow(renderer, &Window::beginScene);
}

static int onSceneEnd(void* renderer)
{
    return plugin.callWindow(renderer, &Window::endScene);
}

static int onModelBegin(void* renderer, const wchar_t* modelName, const double (*transform)[4],
                        void* reserved1, void* reserved2, void* reserved3, void* reserved4, int* result)
{
    // result is the host's pointer passed on as it is; this function neither reads nor writes it.
    return plugin.callWindow(renderer, &Window::beginModel, modelName, transform, reserved1, reserved2,
                             reserved3, reserved4, result);
}

static int onIgnoredItem(void* renderer, void* value1, void* value2)
{
    return plugin.callWindow(renderer, &Window::ignoreItem, value1, value2);
}

static int onModelEnd(void* renderer, void* reserved)
{
    return plugin.callWindow(renderer, &Window::endModel, reserved);
}

static int onSurfaceBegin(void* renderer, void* frontSurfaceProperties, void* reserved)
{
    return plugin.callWindow(renderer, &Window::beginSurface, frontSurfaceProperties, reserved);
}

static int onIgnoredTriple(void* renderer, void* value1, void* value2, void* value3)
{
    return plugin.callWindow(renderer, &Window::ignoreTriple, value1, value2, value3);
}

static int onTriangleStrips(void* renderer, int stripCount, const int* stripLengths,
                            const ProARStripVertex* const* vertices, const ProARStripUv* const* uvs)
{
    // vertices and uvs keep their host types, so the strip arrays reach addTriangleStrips with no
    // conversion here.
    return plugin.callWindow(renderer, &Window::addTriangleStrips, stripCount, stripLengths, vertices, uvs);
}

static int onImageGet(void* renderer, char** image, int* pixelFormat, int* third, int* fourth)
{
    return plugin.callWindow(renderer, &Window::getImage, image, pixelFormat, third, fourth);
}

static int onImageRelease(void* renderer, void** image, int reserved)
{
    return plugin.callWindow(renderer, &Window::releaseImage, image, reserved);
}

static int onLights(void* renderer, int count, void** lights)
{
    return plugin.callWindow(renderer, &Window::setLights, count, lights);
}

static int onRenderingEnable(void* renderer, int enable)
{
    return plugin.callWindow(renderer, &Window::enableRendering, enable);
}

static int onIgnoredInt(void* renderer, int value)
{
    return plugin.callWindow(renderer, &Window::ignoreInt, value);
}

static int onIgnoredIntPointer(void* renderer, void* value)
{
    return plugin.callWindow(renderer, &Window::ignoreIntPointer, value);
}

}  // extern "C"

HostRendererCallbacks hostRendererCallbacks()
{
    // Value-initialised, so any pointer member of the table that is not assigned below stays null.
    HostRendererCallbacks callbacks{};
    callbacks.init = onInit;                        // 0
    callbacks.slot1 = onIgnoredHandle;              // 1
    callbacks.close = onClose;                      // 2
    callbacks.viewport = onViewport;                // 3
    callbacks.sceneBegin = onSceneBegin;            // 4
    callbacks.sceneEnd = onSceneEnd;                // 5
    callbacks.modelBegin = onModelBegin;            // 6
    callbacks.slot7 = onIgnoredItem;                // 7
    callbacks.modelEnd = onModelEnd;                // 8
    callbacks.surfaceBegin = onSurfaceBegin;        // 9
    callbacks.slot10 = onIgnoredTriple;             // 10
    // onIgnoredItem fills slots 7, 11 and 18, and onIgnoredHandle fills slots 1 and 13: one
    // handler serves every slot whose function type it matches.
    callbacks.slot11 = onIgnoredItem;               // 11
    callbacks.triangleStrips = onTriangleStrips;    // 12
    callbacks.slot13 = onIgnoredHandle;             // 13
    callbacks.imageGet = onImageGet;                // 14
    callbacks.imageRelease = onImageRelease;        // 15
    callbacks.lights = onLights;                    // 16
    callbacks.renderingEnable = onRenderingEnable;  // 17
    callbacks.slot18 = onIgnoredItem;               // 18
    callbacks.slot19 = onIgnoredInt;                // 19
    callbacks.slot20 = onIgnoredIntPointer;         // 20
    // Returned by value: the table holds only pointers to the static functions above, which live
    // as long as the library.
    return callbacks;
}

}  // namespace vlr_creo
