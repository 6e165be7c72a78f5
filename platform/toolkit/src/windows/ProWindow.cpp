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
    // Headless: nothing is drawn; the window's renderer is shown its scene
    // again when the host program set a repaint action.
    return hostCall(
        "ProWindowRepaint", [&] { return host().windows().repaintWindow(windowId); }, windowId);
}
