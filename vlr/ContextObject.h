// Owning holder of one renderer SDK handle: the base of every SDK wrapper.
#pragma once

#include <utility>

#include "vlr/Error.h"
#include "vlrsdk/vlr.h"

namespace vlr {

namespace detail {
// Destructors cannot throw: a failed delete becomes a log record.
void reportFailedDelete(const char* function, int status) noexcept;
}  // namespace detail

// Holds one SDK handle and deletes it with vlrObjectDelete on destruction.
// Moving transfers the handle; a moved-from object holds none.
template <typename T>
class ContextObject {
public:
    ContextObject() = default;
    explicit ContextObject(T handle) : m_handle(handle) {}

    virtual ~ContextObject()
    {
        if (m_handle != nullptr) {
            const int status = vlrObjectDelete(m_handle);
            m_handle = nullptr;
            if (status != 0) detail::reportFailedDelete("vlrObjectDelete", status);
        }
    }

    ContextObject(const ContextObject&) = delete;
    ContextObject& operator=(const ContextObject&) = delete;
    ContextObject(ContextObject&& other) noexcept : m_handle(std::exchange(other.m_handle, nullptr)) {}
    // Assignment would have to know how the held handle is deleted; the
    // wrappers are only ever move-constructed into their owners.
    ContextObject& operator=(ContextObject&&) = delete;

    T handle() const { return m_handle; }

    // Deletes the held handle (throwing on failure) and takes `handle`.
    void reset(T handle)
    {
        if (m_handle != nullptr) {
            const T old = std::exchange(m_handle, nullptr);
            checkStatus(vlrObjectDelete(old));
        }
        m_handle = handle;
    }

protected:
    T m_handle = nullptr;
};

}  // namespace vlr
