/*
 * Exported renderer entries: each passes its work to hostCall with its name and arguments, and
 * returns the work's status.
 */
#include "protk/ProAdvancedRenderer.h"
#include "call/HostCall.h"

using protk::host;
using protk::hostCall;

extern "C" ProError ProARRendererInitialize(const ProARRendererCallbacks* callbacks)
{
    return hostCall(
        "ProARRendererInitialize",
        [&]() -> ProError {
            // A null record is refused here because the next line dereferences it.
            if (!callbacks) return PRO_TK_BAD_INPUTS;
            host().windows().setCallbacks(*callbacks);
            return PRO_TK_NO_ERROR;
        },
        callbacks);
}

extern "C" ProError ProTkAdvancedRendererSet(int set, int windowId, void** renderer)
{
    return hostCall(
        "ProTkAdvancedRendererSet",
        [&]() -> ProError {
            // set 1 binds, set 0 releases; any other value or a null slot returns
            // PRO_TK_BAD_INPUTS before the host's windows are touched.
            if (!renderer || (set != 0 && set != 1)) return PRO_TK_BAD_INPUTS;
            return set == 1 ? host().windows().bindRenderer(windowId, renderer)
                            : host().windows().releaseRenderer(windowId, renderer);
        },
        set, windowId, renderer);
}
