/*
 * Two renderer entry points share one host state: one stores the caller's callback table, and the
 * other binds or releases a renderer for a window. Each first passes its name and logged arguments
 * to HostState::beginCall and returns any nonzero answer unchanged, before any argument is
 * checked.
 */
#include "HostState.h"
#include "protk/ProAdvancedRenderer.h"

using protk::callLine;
using protk::HostState;

extern "C" ProError ProARRendererInitialize(const ProARRendererCallbacks* callbacks)
{
    HostState& host = HostState::instance();
    if (int injected =
            host.beginCall("ProARRendererInitialize", callLine("ProARRendererInitialize", callbacks)))
        return injected;
    if (!callbacks) return PRO_TK_BAD_INPUTS;
    host.setCallbacks(*callbacks);
    return PRO_TK_NO_ERROR;
}

extern "C" ProError ProTkAdvancedRendererSet(int set, int windowId, void** renderer)
{
    HostState& host = HostState::instance();
    if (int injected = host.beginCall("ProTkAdvancedRendererSet",
                                      callLine("ProTkAdvancedRendererSet", set, windowId, renderer)))
        return injected;
    // The set flag must be exactly 0 (release) or 1 (bind); any other value, or a null renderer
    // slot, is rejected before the host state is touched.
    if (!renderer || (set != 0 && set != 1)) return PRO_TK_BAD_INPUTS;
    return set == 1 ? host.bindRenderer(windowId, renderer) : host.releaseRenderer(windowId, renderer);
}
