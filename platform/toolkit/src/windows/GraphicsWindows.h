// The headless host's graphics windows, the add-in's registered renderer
// callbacks and which windows they render.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "protk/ProAdvancedRenderer.h"

namespace protk {

class GraphicsWindows {
public:
    GraphicsWindows();

    // One window (id 1) open and current, nothing registered, pixel format
    // hint PRO_PIXEL_RGB.
    void reset();

    // Windows.
    int createWindow();
    ProError closeWindow(int windowId);
    ProError currentWindow(int* windowId);
    ProError activateWindow(int windowId);
    bool hasWindow(int windowId);
    // What a repaint of a window does beyond the request itself (the host
    // program pushes the window's scene again); none after the reset.
    using RepaintAction = void (*)(int windowId, void* data);
    void setRepaintAction(RepaintAction action, void* data);
    // PRO_TK_E_NOT_FOUND for an unknown window; runs the action outside the
    // lock.
    ProError repaintWindow(int windowId);

    // Renderer registration and bindings.
    void setCallbacks(const ProARRendererCallbacks& callbacks);
    std::optional<ProARRendererCallbacks> callbacks();
    ProError bindRenderer(int windowId, void** renderer);
    ProError releaseRenderer(int windowId, void** renderer);
    void* rendererHandle(int windowId);
    bool rendererBound(int windowId);
    void setPixelFormatHint(int hint);

private:
    // The address of a binding is the renderer handle the add-in sees.
    struct RendererBinding {
        int windowId;
    };
    struct Window {
        std::unique_ptr<RendererBinding> renderer;
        bool bound = false;
    };

    Window* findWindow(int windowId);
    void resetLocked();

    std::mutex m_mutex;
    std::map<int, Window> m_windows;
    int m_currentWindow = 0;  // 0: none
    int m_nextWindowId = 1;
    std::optional<ProARRendererCallbacks> m_callbacks;
    int m_pixelFormatHint = PRO_PIXEL_RGB;
    RepaintAction m_repaintAction = nullptr;
    void* m_repaintData = nullptr;
};

}  // namespace protk
