#include "RenderPassCounter.h"

#include <dlfcn.h>

#include <cstring>

namespace vlr_host {

namespace {

// The renderer stand-in's library, by its soname; already loaded by the
// add-in, so it is only looked up, never loaded here.
constexpr const char* kRendererLibrary = "libVeltraLumora64.so";

bool startsWith(const char* text, const char* prefix)
{
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

}  // namespace

RenderPassCounter::RenderPassCounter()
{
    void* library = dlopen(kRendererLibrary, RTLD_NOW | RTLD_NOLOAD);
    if (!library) return;
    using SetEnabled = void (*)(int);
    const auto setEnabled = reinterpret_cast<SetEnabled>(dlsym(library, "vlrTestSetCallLogEnabled"));
    const auto callCount = reinterpret_cast<CallCount>(dlsym(library, "vlrTestCallCount"));
    const auto callAt = reinterpret_cast<CallAt>(dlsym(library, "vlrTestCallAt"));
    const auto dropCalls = reinterpret_cast<DropCalls>(dlsym(library, "vlrTestDropCalls"));
    // The add-in keeps the library loaded; this handle only looked it up.
    dlclose(library);
    if (!setEnabled || !callCount || !callAt || !dropCalls) return;
    // Calls from before are not this render's.
    dropCalls(callCount());
    setEnabled(1);
    m_callCount = callCount;
    m_callAt = callAt;
    m_dropCalls = dropCalls;
}

void RenderPassCounter::poll()
{
    if (!available()) return;
    const std::size_t count = m_callCount();
    char call[40];
    for (std::size_t read = 0; read < count; ++read) {
        m_callAt(read, call, sizeof call);
        if (startsWith(call, "vlrContextRender(")) {
            ++m_accumulated;
        } else if (startsWith(call, "vlrContextResolveFrameBuffer(")) {
            m_resolved = m_accumulated;
        } else if (startsWith(call, "vlrFrameBufferClear(") ||
                   startsWith(call, "vlrContextCreateFrameBuffer(")) {
            m_accumulated = 0;
            m_resolved = 0;
            ++m_restarts;
        } else if (startsWith(call, "vlrFrameBufferSaveToFile(")) {
            m_saved = m_resolved;
        }
    }
    // Calls recorded since the count was taken stay for the next poll.
    m_dropCalls(count);
}

}  // namespace vlr_host
