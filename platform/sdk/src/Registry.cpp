/*
 * Maps opaque handles to shared objects under one mutex. add derives a handle from the object's
 * uid and stores it with a log number. get and remove look up the handle and check the object's
 * kind. removeAll releases every object a predicate matches. A deleted handle has no entry, so a
 * later lookup with it fails with VLR_ERROR_INVALID_OBJECT. describe shows an entry's log number
 * for call logs, and resetLogNumbers restarts the count at 1.
 */
#include "Registry.h"

#include "StatusError.h"
#include "vlrsdk/vlr.h"

namespace vlrsdk {

namespace {

// Handles look like aligned addresses but are object uids, far from null
// and from small integers a caller might pass by mistake.
constexpr uintptr_t kHandleBase = 0x5A1000000000;
constexpr uintptr_t kHandleStep = 16;

uintptr_t handleValue(uint64_t uid)
{
    // Uid 3 gives the base plus 48; the step of 16 keeps every handle 16-aligned.
    return kHandleBase + uintptr_t(uid) * kHandleStep;
}

}  // namespace

Registry& Registry::instance()
{
    // Never destroyed: objects a caller did not delete must not be torn
    // down at exit, after the libraries they use may have gone.
    static Registry* registry = new Registry;
    return *registry;
}

void* Registry::add(std::shared_ptr<Object> object)
{
    const uintptr_t value = handleValue(object->uid());
    std::lock_guard<std::mutex> guard(m_mutex);
    // Log numbers count calls to add, independent of uids. Adding the same object again replaces
    // its entry with a new number.
    m_entries[value] = Entry{std::move(object), m_nextLogNumber++};
    return reinterpret_cast<void*>(value);
}

// Takes no lock; every caller already holds m_mutex.
const Registry::Entry* Registry::find(const void* handle) const
{
    const auto it = m_entries.find(reinterpret_cast<uintptr_t>(handle));
    return it == m_entries.end() ? nullptr : &it->second;
}

std::shared_ptr<Object> Registry::get(const void* handle, ObjectKind kind) const
{
    require(handle != nullptr, VLR_ERROR_NULLPTR, "null handle");
    std::lock_guard<std::mutex> guard(m_mutex);
    const Entry* entry = find(handle);
    require(entry && entry->object->kind() == kind, VLR_ERROR_INVALID_OBJECT,
            "unknown handle or wrong kind of object");
    return entry->object;
}

std::shared_ptr<Object> Registry::remove(const void* handle, bool (*accepts)(ObjectKind))
{
    require(handle != nullptr, VLR_ERROR_NULLPTR, "null handle");
    std::lock_guard<std::mutex> guard(m_mutex);
    const auto it = m_entries.find(reinterpret_cast<uintptr_t>(handle));
    require(it != m_entries.end() && accepts(it->second.object->kind()), VLR_ERROR_INVALID_OBJECT,
            "unknown handle or wrong kind of object");
    // The object is moved out and returned, so the registry's reference is dropped in the caller,
    // after the mutex is released.
    std::shared_ptr<Object> object = std::move(it->second.object);
    m_entries.erase(it);
    return object;
}

std::vector<std::shared_ptr<Object>> Registry::removeAll(const std::function<bool(const Object&)>& matches)
{
    std::vector<std::shared_ptr<Object>> released;
    std::lock_guard<std::mutex> guard(m_mutex);
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (matches(*it->second.object)) {
            // Matches are collected rather than destroyed here, so their destructors run after the
            // lock is released.
            released.push_back(std::move(it->second.object));
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
    return released;
}

size_t Registry::size() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_entries.size();
}

std::string Registry::describe(const void* handle) const
{
    if (!handle) return "null";
    std::lock_guard<std::mutex> guard(m_mutex);
    const Entry* entry = find(handle);
    // An unknown handle prints "invalid" and null prints "null", so a log line never fails on a
    // bad handle.
    return entry ? "#" + std::to_string(entry->logNumber) : "invalid";
}

void Registry::resetLogNumbers()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_nextLogNumber = 1;
}

}  // namespace vlrsdk
