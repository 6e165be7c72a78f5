/*
 * Logs the add-in's end request and returns any injected failure; otherwise it only marks the host
 * as asked to end.
 */
#include "HostState.h"
#include "protk/ProApplication.h"

using protk::callLine;
using protk::HostState;

extern "C" ProError ProEngineerEnd(void)
{
    HostState& host = HostState::instance();
    if (int injected = host.beginCall("ProEngineerEnd", callLine("ProEngineerEnd"))) return injected;
    host.requestEnd();
    return PRO_TK_NO_ERROR;
}
