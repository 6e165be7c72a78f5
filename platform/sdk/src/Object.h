// Base of every object handed out through the C API. Objects are shared:
// the registry holds the caller's reference, and objects that use others
// hold theirs, so deleting a handle never pulls an object from under a user.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

namespace vlrsdk {

enum class ObjectKind {
    Context,
    Scene,
    Shape,
    Light,
    Camera,
    Image,
    FrameBuffer,
    MaterialSystem,
    MaterialNode,
    UberContext,
    UberMaterial,
};

// The one lock of a context, shared by the context and every object made in
// it: calls from the render thread and the host thread on the same context
// are serialised, and the lock outlives the context object if need be.
struct ContextLock {
    std::recursive_mutex mutex;
};

class Object {
public:
    Object(ObjectKind kind, std::shared_ptr<ContextLock> lock);
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectKind kind() const { return m_kind; }
    // Unique over the life of the process; never reused.
    uint64_t uid() const { return m_uid; }

    std::unique_lock<std::recursive_mutex> lock() const
    {
        return std::unique_lock<std::recursive_mutex>(m_lock->mutex);
    }
    bool sameContext(const Object& other) const { return m_lock == other.m_lock; }
    const std::shared_ptr<ContextLock>& contextLock() const { return m_lock; }

private:
    ObjectKind m_kind;
    uint64_t m_uid;
    std::shared_ptr<ContextLock> m_lock;
};

// Throws VLR_ERROR_INVALID_CONTEXT unless both objects belong to one context.
void requireSameContext(const Object& a, const Object& b);

}  // namespace vlrsdk
