#include "vlr_creo/WindowsContainer.h"

#include <stdexcept>

#include "vlr/Assert.h"

namespace vlr_creo {

WindowsContainer::iterator WindowsContainer::addWindow(int id)
{
    releaseClosedWindows();
    // Checked before the window exists, so a refused id registers nothing.
    VLR_ASSERT(id >= 0);
    VLR_ASSERT(m_positionsById.count(id) == 0);
    auto window = std::make_unique<Window>(id);
    Window* added = window.get();
    m_windows.push_back(std::move(window));
    const bool inserted = m_positionsById.emplace(id, m_windows.size() - 1).second;
    VLR_ASSERT(inserted);
    connect(added);
    return m_windows.end() - 1;
}

void WindowsContainer::connect(Window* window)
{
    VLR_ASSERT(window);
    VLR_ASSERT(window->id() >= 0);
    const int id = window->id();
    m_handleConnections.emplace_back(window->connectHandleChanged(
        [this, id](void* newHandle, void* oldHandle) { onHandleChanged(id, newHandle, oldHandle); }));
    m_closeConnections.emplace_back(
        window->connectClosed([this](Window* closed) { onWindowClosed(closed); }));
}

WindowsContainer::iterator WindowsContainer::at(std::size_t position)
{
    VLR_ASSERT(position < m_windows.size());
    return m_windows.begin() + static_cast<std::ptrdiff_t>(position);
}

WindowsContainer::iterator WindowsContainer::findById(int id)
{
    const auto found = m_positionsById.find(id);
    return found == m_positionsById.end() ? end() : at(found->second);
}

WindowsContainer::iterator WindowsContainer::findByHandle(void* handle)
{
    const auto found = m_positionsByHandle.find(handle);
    return found == m_positionsByHandle.end() ? end() : at(found->second);
}

void WindowsContainer::onHandleChanged(int windowId, void* newHandle, void* oldHandle)
{
    VLR_ASSERT(windowId >= 0);
    VLR_ASSERT(newHandle != oldHandle);
    const auto window = m_positionsById.find(windowId);
    if (window == m_positionsById.end()) throw std::runtime_error("bad state");
    m_positionsByHandle.erase(oldHandle);
    // A null handle is a released binding, not a key: two windows may hold
    // it at once, and the dispatch never looks it up.
    if (newHandle) m_positionsByHandle.emplace(newHandle, window->second);
}

void WindowsContainer::onWindowClosed(Window* window)
{
    VLR_ASSERT(window);
    const auto windowIdIterator = m_positionsById.find(window->id());
    const auto handleIterator = m_positionsByHandle.find(window->handle().m_value);
    if (windowIdIterator == m_positionsById.end() || handleIterator == m_positionsByHandle.end())
        throw std::runtime_error("Bad state");
    VLR_ASSERT(windowIdIterator->second == handleIterator->second);
    // The close connection is the one whose slot is running; disconnecting
    // it during the emission is allowed. The window is still emitting: it is
    // kept alive until the emission has returned (releaseClosedWindows).
    unregister(windowIdIterator->second);
}

void WindowsContainer::removeWindow(int id)
{
    const auto found = m_positionsById.find(id);
    if (found != m_positionsById.end()) unregister(found->second);
}

void WindowsContainer::unregister(std::size_t position)
{
    VLR_ASSERT(position < m_windows.size());
    const auto offset = static_cast<std::ptrdiff_t>(position);
    Window& window = *m_windows[position];
    m_handleConnections.erase(m_handleConnections.begin() + offset);
    m_closeConnections.erase(m_closeConnections.begin() + offset);
    m_positionsById.erase(window.id());
    const auto handle = m_positionsByHandle.find(window.handle().m_value);
    if (handle != m_positionsByHandle.end() && handle->second == position) m_positionsByHandle.erase(handle);
    m_closedWindows.push_back(std::move(m_windows[position]));
    m_windows.erase(m_windows.begin() + offset);
    for (auto& entry : m_positionsById)
        if (entry.second > position) --entry.second;
    for (auto& entry : m_positionsByHandle)
        if (entry.second > position) --entry.second;
}

void WindowsContainer::releaseClosedWindows()
{
    // Moved out first: a window's destructor must not see the list change
    // under it.
    Windows closed = std::move(m_closedWindows);
    m_closedWindows.clear();
}

}  // namespace vlr_creo
