/*
 * Gives every object a process-wide uid from an atomic counter starting at 1. Two objects share a
 * context only when they share one lock object.
 */
#include "Object.h"

#include <atomic>

#include "StatusError.h"
#include "vlrsdk/vlr.h"

namespace vlrsdk {

namespace {
std::atomic<uint64_t> g_nextUid{1};
}

Object::Object(ObjectKind kind, std::shared_ptr<ContextLock> lock)
    : m_kind(kind), m_uid(g_nextUid.fetch_add(1, std::memory_order_relaxed)), m_lock(std::move(lock))
{
}

void requireSameContext(const Object& a, const Object& b)
{
    require(a.sameContext(b), VLR_ERROR_INVALID_CONTEXT, "objects of different contexts");
}

}  // namespace vlrsdk
