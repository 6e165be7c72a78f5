/*
 * C-callable test hooks over the simulated host: they reset it, switch and read its call log,
 * inject failures, create and switch windows, and read renderer and end-request state. Every
 * function runs its body inside hookCall or hookValue against the shared host() object, so all of
 * them see the same state that a reset clears. hookValue gets an empty value of the result type
 * (zero or null) next to the body that computes the real result.
 */
#include <cstring>

#include "call/HostCall.h"
#include "protk_testing/ProHostTesting.h"

using protk::hookCall;
using protk::hookValue;
using protk::host;

extern "C" {

void ProTestReset(void)
{
    hookCall([] { host().reset(); });
}

void ProTestSetCallLogEnabled(int enabled)
{
    hookCall([&] { host().callLog().setEnabled(enabled != 0); });
}

size_t ProTestCallCount(void)
{
    return hookValue(size_t{0}, [] { return host().callLog().lines().size(); });
}

size_t ProTestCallAt(size_t index, char* buffer, size_t size)
{
    // Cleared before the lookup, so the caller gets an empty string when no line is copied.
    if (buffer && size > 0) buffer[0] = '\0';
    return hookValue(size_t{0}, [&] {
        const std::vector<std::string> lines = host().callLog().lines();
        // An index past the end returns 0, the same as an empty line, and leaves the buffer
        // cleared.
        if (index >= lines.size()) return size_t{0};
        const std::string& line = lines[index];
        if (buffer && size > 0) {
            // Copies at most size - 1 characters to leave room for the terminator but returns the
            // full length. A 10-character line with size 4 copies 3 characters and returns 10, so
            // a return of size or more means the text was cut.
            const size_t copied = line.size() < size - 1 ? line.size() : size - 1;
            std::memcpy(buffer, line.data(), copied);
            buffer[copied] = '\0';
        }
        return line.size();
    });
}

void ProTestClearCallLog(void)
{
    hookCall([] { host().callLog().reset(); });
}

void ProTestInjectFailure(const char* function, unsigned nth, int status, unsigned count)
{
    // A null function name is ignored and the failure table is not touched.
    if (!function) return;
    hookCall([&] { host().failures().inject(function, std::nullopt, nth, status, count); });
}

void ProTestInjectFailureOn(const char* function, const char* component, unsigned nth, int status,
                            unsigned count)
{
    if (!function || !component) return;
    hookCall([&] { host().failures().inject(function, component, nth, status, count); });
}

int ProTestWindowCreate(void)
{
    return hookValue(0, [] { return host().windows().createWindow(); });
}

ProError ProTestWindowClose(int windowId)
{
    return hookCall([&] { return host().windows().closeWindow(windowId); });
}

ProError ProTestWindowSetCurrent(int windowId)
{
    return hookCall([&] { return host().windows().activateWindow(windowId); });
}

void ProTestSetPixelFormatHint(int hint)
{
    hookCall([&] { host().windows().setPixelFormatHint(hint); });
}

ProError ProTestRendererCallbacksGet(ProARRendererCallbacks* callbacks)
{
    return hookCall([&]() -> ProError {
        // A null output gives BAD_INPUTS. When no callbacks are registered the result is
        // E_NOT_FOUND and *callbacks is left untouched.
        if (!callbacks) return PRO_TK_BAD_INPUTS;
        const auto registered = host().windows().callbacks();
        if (!registered) return PRO_TK_E_NOT_FOUND;
        *callbacks = *registered;
        return PRO_TK_NO_ERROR;
    });
}

void* ProTestRendererHandleGet(int windowId)
{
    return hookValue(static_cast<void*>(nullptr), [&] { return host().windows().rendererHandle(windowId); });
}

int ProTestRendererBound(int windowId)
{
    return hookValue(0, [&] { return host().windows().rendererBound(windowId) ? 1 : 0; });
}

int ProTestEndRequested(void)
{
    return hookValue(0, [] { return host().endRequest().requested() ? 1 : 0; });
}

}  // extern "C"
