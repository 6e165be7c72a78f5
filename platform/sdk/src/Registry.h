// Handles of the C API. A handle is an opaque value that names one
// registered object; handles are never reused, so a stale handle is always
// recognised as such instead of reaching a newer object.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "Object.h"

namespace vlrsdk {

class Registry {
public:
    static Registry& instance();

    // Registers the caller's reference and returns its handle.
    void* add(std::shared_ptr<Object> object);

    // The object behind a handle; throws VLR_ERROR_NULLPTR for null and
    // VLR_ERROR_INVALID_OBJECT for unknown handles or another kind.
    std::shared_ptr<Object> get(const void* handle, ObjectKind kind) const;
    template <class T>
    std::shared_ptr<T> get(const void* handle, ObjectKind kind) const
    {
        return std::static_pointer_cast<T>(get(handle, kind));
    }
    // As get, but null gives null (for calls where null means "none").
    template <class T>
    std::shared_ptr<T> getOrNull(const void* handle, ObjectKind kind) const
    {
        return handle ? get<T>(handle, kind) : nullptr;
    }

    // Drops the caller's reference. The object is returned so that it is
    // destroyed by the caller, outside every lock. `accepts` names the kinds
    // the deleting call may release.
    std::shared_ptr<Object> remove(const void* handle, bool (*accepts)(ObjectKind));

    // Drops the caller's references to every object that `matches`.
    std::vector<std::shared_ptr<Object>> removeAll(const std::function<bool(const Object&)>& matches);

    size_t size() const;

    // Text for the call log: "#n" (n counts registrations since the last
    // resetLogNumbers, from 1), "null" or "invalid".
    std::string describe(const void* handle) const;
    void resetLogNumbers();

private:
    struct Entry {
        std::shared_ptr<Object> object;
        uint64_t logNumber = 0;
    };

    Registry() = default;
    const Entry* find(const void* handle) const;

    mutable std::mutex m_mutex;
    std::unordered_map<uintptr_t, Entry> m_entries;
    uint64_t m_nextLogNumber = 1;
};

}  // namespace vlrsdk
