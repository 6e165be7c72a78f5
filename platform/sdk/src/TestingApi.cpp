// Test hooks: call log, failure injection, device choice and object count.
#include <string>

#include "CallLog.h"
#include "DeviceTable.h"
#include "FailureInjector.h"
#include "LiveGeometry.h"
#include "PluginTable.h"
#include "Registry.h"
#include "vlrsdk/vlr_testing.h"

using namespace vlrsdk;

extern "C" {

// Puts every shared singleton these hooks touch back to its starting state: the call log and
// injected failures are emptied, plugins cleared, the device table reset and the registry's log
// numbering restarted.
void vlrTestReset(void)
{
    CallLog::instance().clear();
    FailureInjector::instance().clear();
    PluginTable::instance().clear();
    DeviceTable::instance().reset();
    Registry::instance().resetLogNumbers();
}

void vlrTestSetCallLogEnabled(int enabled)
{
    // Any nonzero value enables logging; only zero disables it.
    CallLog::instance().setEnabled(enabled != 0);
}

size_t vlrTestCallCount(void)
{
    return CallLog::instance().size();
}

size_t vlrTestCallAt(size_t index, char* buffer, size_t size)
{
    // What is copied into the caller's buffer and what the return value counts are decided by
    // CallLog::copyEntry.
    return CallLog::instance().copyEntry(index, buffer, size);
}

void vlrTestClearCallLog(void)
{
    CallLog::instance().clear();
}

void vlrTestDropCalls(size_t count)
{
    CallLog::instance().dropFirst(count);
}

void vlrTestInjectFailure(const char* function, unsigned nth, int status, unsigned count)
{
    // A null function name is ignored, so no failure is injected for it.
    if (function) FailureInjector::instance().inject(function, nth, status, count);
}

void vlrTestSetDevices(unsigned creationFlagsMask)
{
    DeviceTable::instance().setOffered(creationFlagsMask);
}

void vlrTestSetDeviceName(unsigned creationFlag, const char* name)
{
    // A null name is passed on as an empty string.
    DeviceTable::instance().setName(creationFlag, name ? name : "");
}

size_t vlrTestLiveObjectCount(void)
{
    return Registry::instance().size();
}

size_t vlrTestLiveMeshCount(void)
{
    return LiveGeometry::meshCount();
}

size_t vlrTestLiveGeometryBytes(void)
{
    return LiveGeometry::bytes();
}

}  // extern "C"
