// C++ control of the headless host for tests and the host program: windows,
// the call log, failure injection, the renderer callbacks the add-in
// registered, and the end request.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "protk/ProAdvancedRenderer.h"

namespace creo_host {

// Back to the host's state after load: window 1 open and current, nothing
// registered, empty call log, no injected failures, no end request.
void reset();

// Every TOOLKIT call since the last reset or clear, "name(arg, ...)".
std::vector<std::string> callLog();
void clearCallLog();

// From its nth call (counted from now) on, count calls of the function
// return status without doing their work; count 0: all of them.
void injectFailure(const std::string& function, unsigned nth, int status, unsigned count = 1);
// The same, counting only the calls on the component (for a call on a
// dialog itself: the dialog's name).
void injectFailureOn(const std::string& function, const std::string& component, unsigned nth, int status,
                     unsigned count = 1);

int createWindow();
void closeWindow(int windowId);
void setCurrentWindow(int windowId);
void setPixelFormatHint(int hint);

bool hasRendererCallbacks();
// The registered table; throws std::logic_error when nothing is registered.
ProARRendererCallbacks rendererCallbacks();
// The window's renderer handle, null until the add-in first became its
// renderer.
void* rendererHandle(int windowId);
bool rendererBound(int windowId);

bool endRequested();

// Calls one slot of the registered table with the given renderer handle,
// as the host does: callRendererSlot(handle, &ProARRendererCallbacks::init, 1).
template <typename Slot, typename... Args>
int callRendererSlot(void* renderer, Slot ProARRendererCallbacks::*slot, Args&&... args)
{
    const ProARRendererCallbacks callbacks = rendererCallbacks();
    const Slot function = callbacks.*slot;
    if (!function) throw std::logic_error("renderer slot not registered");
    return function(renderer, std::forward<Args>(args)...);
}

// The same with the renderer handle of a window.
template <typename Slot, typename... Args>
int callWindowRenderer(int windowId, Slot ProARRendererCallbacks::*slot, Args&&... args)
{
    return callRendererSlot(rendererHandle(windowId), slot, std::forward<Args>(args)...);
}

}  // namespace creo_host
