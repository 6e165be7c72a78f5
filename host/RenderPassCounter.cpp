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
    // The add-in keeps the library loaded; this handle only looked it up.
    dlclose(library);
    if (!setEnabled || !callCount || !callAt) return;
    m_read = callCount();
    setEnabled(1);
    m_callCount = callCount;
    m_callAt = callAt;
}

void RenderPassCounter::poll()
{
    if (!available()) return;
    const std::size_t count = m_callCount();
    char call[40];
    for (; m_read < count; ++m_read) {
        m_callAt(m_read, call, sizeof call);
        if (startsWith(call, "vlrContextRender(")) {
            ++m_accumulated;
        } else if (startsWith(call, "vlrContextResolveFrameBuffer(")) {
            m_resolved = m_accumulated;
        } else if (startsWith(call, "vlrFrameBufferClear(") ||
                   startsWith(call, "vlrContextCreateFrameBuffer(")) {
            m_accumulated = 0;
            m_resolved = 0;
        } else if (startsWith(call, "vlrFrameBufferSaveToFile(")) {
            m_saved = m_resolved;
        }
    }
}

}  // namespace vlr_host
