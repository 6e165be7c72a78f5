/*
 * Keeps the headless host's graphics windows in a map from id to window, together with the current
 * window, the add-in's renderer callbacks and the repaint action, all behind one mutex. Each
 * window owns at most one renderer binding, and its address is the handle the add-in sees.
 * bindRenderer runs the init callback when a window goes from unbound to bound, and
 * releaseRenderer only clears the bound flag. closeWindow calls the close callback for a bound
 * window before dropping it. Callbacks and actions run with the lock released.
 */
#include "windows/GraphicsWindows.h"

namespace protk {

GraphicsWindows::GraphicsWindows()
{
    resetLocked();
}

void GraphicsWindows::reset()
{
    std::lock_guard lock(m_mutex);
    resetLocked();
}

// Called with the mutex held, or from the constructor before any other access.
void GraphicsWindows::resetLocked()
{
    m_windows.clear();
    m_callbacks.reset();
    m_pixelFormatHint = PRO_PIXEL_RGB;
    m_repaintAction = nullptr;
    m_repaintData = nullptr;
    // A host session starts with one graphics window open and current.
    m_nextWindowId = 1;
    // Ids restart at 1 after each reset; window 1 is current, and the next new window gets 2.
    m_currentWindow = m_nextWindowId++;
    m_windows[m_currentWindow];
}

GraphicsWindows::Window* GraphicsWindows::findWindow(int windowId)
{
    auto found = m_windows.find(windowId);
    return found == m_windows.end() ? nullptr : &found->second;
}

int GraphicsWindows::createWindow()
{
    std::lock_guard lock(m_mutex);
    const int id = m_nextWindowId++;
    m_windows[id];
    return id;
}

ProError GraphicsWindows::closeWindow(int windowId)
{
    std::unique_lock lock(m_mutex);
    Window* window = findWindow(windowId);
    if (!window) return PRO_TK_E_NOT_FOUND;
    // Only a bound window reports its close; an unbound one, or one closed while no callbacks are
    // registered, is simply dropped.
    if (window->bound && m_callbacks && m_callbacks->close) {
        // The add-in may call back into the host from its close callback.
        auto close = m_callbacks->close;
        // The handle is read before unlocking; the binding stays alive until the erase below.
        void* handle = window->renderer.get();
        lock.unlock();
        close(handle);
        lock.lock();
    }
    // Erased by id, because window may no longer point into the map once the lock has been
    // dropped.
    m_windows.erase(windowId);
    // The lowest remaining id becomes current, e.g. closing current window 3 with 1 and 3 open
    // makes 1 current; 0 when none is left. Ids are not reused until reset.
    if (m_currentWindow == windowId) m_currentWindow = m_windows.empty() ? 0 : m_windows.begin()->first;
    return PRO_TK_NO_ERROR;
}

ProError GraphicsWindows::currentWindow(int* windowId)
{
    std::lock_guard lock(m_mutex);
    // windowId is left unchanged when there is no current window.
    if (m_currentWindow == 0) return PRO_TK_E_NOT_FOUND;
    *windowId = m_currentWindow;
    return PRO_TK_NO_ERROR;
}

ProError GraphicsWindows::activateWindow(int windowId)
{
    std::lock_guard lock(m_mutex);
    if (!findWindow(windowId)) return PRO_TK_E_NOT_FOUND;
    m_currentWindow = windowId;
    return PRO_TK_NO_ERROR;
}

bool GraphicsWindows::hasWindow(int windowId)
{
    std::lock_guard lock(m_mutex);
    return findWindow(windowId) != nullptr;
}

void GraphicsWindows::setRepaintAction(RepaintAction action, void* data)
{
    std::lock_guard lock(m_mutex);
    m_repaintAction = action;
    m_repaintData = data;
}

ProError GraphicsWindows::repaintWindow(int windowId)
{
    RepaintAction action = nullptr;
    void* data = nullptr;
    {
        std::lock_guard lock(m_mutex);
        if (!findWindow(windowId)) return PRO_TK_E_NOT_FOUND;
        // Copied under the lock so the call below runs with it released; the window is not checked
        // again afterwards.
        action = m_repaintAction;
        data = m_repaintData;
    }
    // The action calls back into the add-in, which may call the host again.
    if (action) action(windowId, data);
    return PRO_TK_NO_ERROR;
}

void GraphicsWindows::setCallbacks(const ProARRendererCallbacks& callbacks)
{
    std::lock_guard lock(m_mutex);
    m_callbacks = callbacks;
}

std::optional<ProARRendererCallbacks> GraphicsWindows::callbacks()
{
    std::lock_guard lock(m_mutex);
    return m_callbacks;
}

ProError GraphicsWindows::bindRenderer(int windowId, void** renderer)
{
    std::unique_lock lock(m_mutex);
    Window* window = findWindow(windowId);
    if (!window) return PRO_TK_E_NOT_FOUND;
    if (!m_callbacks) return PRO_TK_BAD_CONTEXT;
    // Created once per window and kept by release, so every bind of the window hands out the same
    // handle.
    if (!window->renderer) window->renderer = std::make_unique<RendererBinding>(RendererBinding{windowId});
    void* handle = window->renderer.get();
    // A window that is already bound gets its handle back without running init again.
    if (!window->bound) {
        // Bound before init runs, so the add-in's init sees a rendering window.
        window->bound = true;
        auto init = m_callbacks->init;
        const int hint = m_pixelFormatHint;
        lock.unlock();
        const int status = init ? init(handle, hint) : PRO_TK_NO_ERROR;
        lock.lock();
        // The earlier pointer may be stale after the unlock, so the window is looked up again.
        Window* still = findWindow(windowId);
        if (!still) return PRO_TK_E_NOT_FOUND;  // closed by the add-in meanwhile
        if (status != PRO_TK_NO_ERROR) {
            // A failed init leaves the binding allocated but unbound, so the next bind runs init
            // again.
            still->bound = false;
            return PRO_TK_GENERAL_ERROR;
        }
    }
    *renderer = handle;
    return PRO_TK_NO_ERROR;
}

ProError GraphicsWindows::releaseRenderer(int windowId, void** renderer)
{
    std::lock_guard lock(m_mutex);
    Window* window = findWindow(windowId);
    if (!window) return PRO_TK_E_NOT_FOUND;
    if (!window->bound) return PRO_TK_BAD_CONTEXT;
    // Release calls no callback and keeps the binding, so the handle stays valid until the window
    // is closed or the windows are reset.
    window->bound = false;
    *renderer = window->renderer.get();
    return PRO_TK_NO_ERROR;
}

void* GraphicsWindows::rendererHandle(int windowId)
{
    std::lock_guard lock(m_mutex);
    Window* window = findWindow(windowId);
    // Null for an unknown window or one never bound; a released window still returns its old
    // handle.
    return window ? window->renderer.get() : nullptr;
}

bool GraphicsWindows::rendererBound(int windowId)
{
    std::lock_guard lock(m_mutex);
    Window* window = findWindow(windowId);
    return window && window->bound;
}

void GraphicsWindows::setPixelFormatHint(int hint)
{
    std::lock_guard lock(m_mutex);
    // Read only by later first binds; windows already bound keep the hint they got.
    m_pixelFormatHint = hint;
}

}  // namespace protk
