/*
 * Window calls for the add-in. Each logs itself, honours an injected status, and defers to the
 * host state for the current window, activation and existence checks.
 */
#include "HostState.h"
#include "protk/ProWindow.h"

using protk::callLine;
using protk::HostState;

extern "C" ProError ProWindowCurrentGet(int* windowId)
{
    HostState& host = HostState::instance();
    if (int injected = host.beginCall("ProWindowCurrentGet", callLine("ProWindowCurrentGet", windowId)))
        return injected;
    // A null output pointer is refused here before the host is asked, so the host never writes
    // through it.
    if (!windowId) return PRO_TK_BAD_INPUTS;
    return host.currentWindow(windowId);
}

extern "C" ProError ProWindowActivate(int windowId)
{
    HostState& host = HostState::instance();
    if (int injected = host.beginCall("ProWindowActivate", callLine("ProWindowActivate", windowId)))
        return injected;
    return host.activateWindow(windowId);
}

extern "C" ProError ProWindowRepaint(int windowId)
{
    HostState& host = HostState::instance();
    if (int injected = host.beginCall("ProWindowRepaint", callLine("ProWindowRepaint", windowId)))
        return injected;
    // Headless: nothing is drawn; the call log shows the request.
    return host.hasWindow(windowId) ? PRO_TK_NO_ERROR : PRO_TK_E_NOT_FOUND;
}
