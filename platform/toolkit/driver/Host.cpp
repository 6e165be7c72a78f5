/*
 * Thin C++ wrappers over the host's test hooks. They reset all host state, read and clear the call
 * log, inject failures, manage windows and query the renderer an add-in registered. Window calls
 * that return a status throw through check, while the query calls turn the status into a bool.
 */
#include "creo_host/Host.h"

#include <stdexcept>

#include "PushedScenes.h"
#include "ViewSizes.h"
#include "protk_testing/ProHostTesting.h"

namespace creo_host {

namespace {

void check(ProError status, const char* what)
{
    if (status != PRO_TK_NO_ERROR)
        throw std::runtime_error(std::string(what) + ": " + ProToolkitErrorName(status));
}

}  // namespace

void reset()
{
    // The host is reset first, then the driver's own per-window records. Afterwards no pixel count
    // or pushed scene from earlier survives, and a repaint finds no scene.
    ProTestReset();
    ViewSizes::instance().reset();
    PushedScenes::instance().reset();
}

std::vector<std::string> callLog()
{
    std::vector<std::string> lines(ProTestCallCount());
    for (size_t index = 0; index < lines.size(); ++index) {
        std::string& line = lines[index];
        // Same two calls as the other text reads: the length with a null buffer, then a fill with
        // one extra byte for the terminator.
        line.resize(ProTestCallAt(index, nullptr, 0));
        ProTestCallAt(index, line.data(), line.size() + 1);
    }
    return lines;
}

void clearCallLog()
{
    ProTestClearCallLog();
}

void injectFailure(const std::string& function, unsigned nth, int status, unsigned count)
{
    ProTestInjectFailure(function.c_str(), nth, status, count);
}

void injectFailureOn(const std::string& function, const std::string& component, unsigned nth, int status,
                     unsigned count)
{
    ProTestInjectFailureOn(function.c_str(), component.c_str(), nth, status, count);
}

int createWindow()
{
    return ProTestWindowCreate();
}

void closeWindow(int windowId)
{
    check(ProTestWindowClose(windowId), "closeWindow");
}

void setCurrentWindow(int windowId)
{
    check(ProTestWindowSetCurrent(windowId), "setCurrentWindow");
}

void setPixelFormatHint(int hint)
{
    ProTestSetPixelFormatHint(hint);
}

bool hasRendererCallbacks()
{
    ProARRendererCallbacks callbacks;
    // Only the status matters here; the filled callbacks are discarded.
    return ProTestRendererCallbacksGet(&callbacks) == PRO_TK_NO_ERROR;
}

ProARRendererCallbacks rendererCallbacks()
{
    ProARRendererCallbacks callbacks;
    // Unlike hasRendererCallbacks, a missing registration throws, so callers never receive the
    // struct unfilled.
    if (ProTestRendererCallbacksGet(&callbacks) != PRO_TK_NO_ERROR)
        throw std::logic_error("no renderer callbacks registered");
    return callbacks;
}

void* rendererHandle(int windowId)
{
    // May be null; rendererOf in Scene.cpp turns null into an error.
    return ProTestRendererHandleGet(windowId);
}

bool rendererBound(int windowId)
{
    return ProTestRendererBound(windowId) != 0;
}

bool endRequested()
{
    return ProTestEndRequested() != 0;
}

}  // namespace creo_host
