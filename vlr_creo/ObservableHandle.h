// A window's renderer handle that announces every change, so the window
// registry can file the window under its new handle.
#pragma once

#include <functional>

#include <boost/signals2/signal.hpp>

namespace vlr_creo {

class ObservableHandle {
public:
    explicit ObservableHandle(void* value = nullptr);
    ObservableHandle(const ObservableHandle&) = delete;
    ObservableHandle& operator=(const ObservableHandle&) = delete;

    // Stores value, then emits (new, old); nothing when value is the one
    // held.
    void set(void* value);

    explicit operator bool() const { return m_value != nullptr; }
    boost::signals2::connection connect(const std::function<void(void* newHandle, void* oldHandle)>& slot)
    {
        return m_changed.connect(slot);
    }

    // Read directly by the window and the registry.
    void* m_value;

private:
    boost::signals2::signal<void(void* newHandle, void* oldHandle)> m_changed;
};

}  // namespace vlr_creo
