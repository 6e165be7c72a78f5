#include "protk/ProWindow.h"
#include "call/HostCall.h"

using protk::host;
using protk::hostCall;

extern "C" ProError ProWindowCurrentGet(int* windowId)
{
    return hostCall(
        "ProWindowCurrentGet",
        [&] { return windowId ? host().windows().currentWindow(windowId) : PRO_TK_BAD_INPUTS; }, windowId);
}

extern "C" ProError ProWindowActivate(int windowId)
{
    return hostCall(
        "ProWindowActivate", [&] { return host().windows().activateWindow(windowId); }, windowId);
}

extern "C" ProError ProWindowRepaint(int windowId)
{
    // Headless: nothing is drawn; the call log shows the request.
    return hostCall(
        "ProWindowRepaint",
        [&] { return host().windows().hasWindow(windowId) ? PRO_TK_NO_ERROR : PRO_TK_E_NOT_FOUND; },
        windowId);
}
