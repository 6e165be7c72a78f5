/*
 * Hands ProEngineerEnd to the host's end request through the logged, guarded hostCall path.
 */
#include "protk/ProApplication.h"
#include "call/HostCall.h"

using protk::host;
using protk::hostCall;

extern "C" ProError ProEngineerEnd(void)
{
    return hostCall("ProEngineerEnd", [] { host().endRequest().request(); });
}
