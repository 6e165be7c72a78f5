// The window registry: owns one Window per host graphics window and finds
// it by the host's window id or by the renderer handle the host passes to
// every renderer callback.
#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include <boost/signals2/connection.hpp>

#include "vlr_creo/Window.h"

namespace vlr_creo {

// Host's thread only.
class WindowsContainer {
public:
    using Windows = std::vector<std::unique_ptr<Window>>;
    using iterator = Windows::iterator;

    WindowsContainer() = default;
    WindowsContainer(const WindowsContainer&) = delete;
    WindowsContainer& operator=(const WindowsContainer&) = delete;

    // Creates and registers a Window for the id; a failing constructor
    // registers nothing.
    iterator addWindow(int id);
    iterator findById(int id);
    iterator findByHandle(void* handle);
    iterator end() { return m_windows.end(); }

    // Destroys the windows that closed. A window closes inside its own
    // signal, so it is destroyed here, after the signal has returned.
    void releaseClosedWindows();
    // Takes out the window of a host window that closed without a close
    // callback (the host sends none to a window it no longer renders
    // through the add-in); destroyed like a closed one. Unknown ids: nothing.
    void removeWindow(int id);

    void onHandleChanged(int windowId, void* newHandle, void* oldHandle);
    void onWindowClosed(Window* window);

    const Windows& windows() const { return m_windows; }
    // The bookkeeping behind the windows, for tests.
    std::size_t closedWindowCount() const { return m_closedWindows.size(); }
    std::size_t handleCount() const { return m_positionsByHandle.size(); }
    std::size_t handleConnectionCount() const { return m_handleConnections.size(); }
    std::size_t closeConnectionCount() const { return m_closeConnections.size(); }

private:
    void connect(Window* window);
    // Takes the window at position out of the indices and the connections
    // and files it with the closed windows.
    void unregister(std::size_t position);
    iterator at(std::size_t position);

    std::unordered_map<void*, std::size_t> m_positionsByHandle;
    std::unordered_map<int, std::size_t> m_positionsById;
    std::vector<boost::signals2::scoped_connection> m_handleConnections;
    std::vector<boost::signals2::scoped_connection> m_closeConnections;
    Windows m_windows;
    // Closed windows waiting for their signal to return.
    Windows m_closedWindows;
};

}  // namespace vlr_creo
