// Everything the headless host knows: its graphics windows, the add-in's
// registered renderer callbacks and which windows they render, the call log
// and the end request. One instance per process, like the host itself.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "CallLog.h"
#include "protk/ProAdvancedRenderer.h"

namespace protk {

class HostState {
public:
    static HostState& instance();

    // Logs the call; returns the injected status, 0 to go on.
    int beginCall(const std::string& function, std::string line);

    void reset();

    // Windows.
    int createWindow();
    ProError closeWindow(int windowId);
    ProError currentWindow(int* windowId);
    ProError activateWindow(int windowId);
    bool hasWindow(int windowId);

    // Renderer registration and bindings.
    void setCallbacks(const ProARRendererCallbacks& callbacks);
    std::optional<ProARRendererCallbacks> callbacks();
    ProError bindRenderer(int windowId, void** renderer);
    ProError releaseRenderer(int windowId, void** renderer);
    void* rendererHandle(int windowId);
    bool rendererBound(int windowId);
    void setPixelFormatHint(int hint);

    void requestEnd();
    bool endRequested();

    std::vector<std::string> callLines();
    void clearCallLines();
    void injectFailure(const std::string& function, unsigned nth, int status, unsigned count);

private:
    HostState();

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
    CallLog m_callLog;
    std::map<int, Window> m_windows;
    int m_currentWindow = 0;  // 0: none
    int m_nextWindowId = 1;
    std::optional<ProARRendererCallbacks> m_callbacks;
    int m_pixelFormatHint = PRO_PIXEL_RGB;
    bool m_endRequested = false;
};

}  // namespace protk
