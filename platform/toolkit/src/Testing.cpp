/*
 * Test control surface over the host singletons: it resets every state, reads and clears the call
 * log, injects failures, drives windows, and reads back renderer registrations and the end
 * request. None of these calls is itself logged.
 */
#include <cstring>

#include "AppearanceState.h"
#include "DialogState.h"
#include "HostState.h"
#include "SceneState.h"
#include "protk/ProHostTesting.h"

using protk::HostState;

extern "C" {

void ProTestReset(void)
{
    // Resets the host, appearance, scene and dialog states together, so no test sees another
    // test's windows, records or queued answers.
    HostState::instance().reset();
    protk::AppearanceState::instance().reset();
    protk::SceneState::instance().reset();
    protk::DialogState::instance().reset();
}

size_t ProTestCallCount(void)
{
    return HostState::instance().callLines().size();
}

size_t ProTestCallAt(size_t index, char* buffer, size_t size)
{
    // Each call copies the whole log, so every lookup costs the full log's size.
    const std::vector<std::string> lines = HostState::instance().callLines();
    if (index >= lines.size()) {
        if (buffer && size > 0) buffer[0] = '\0';
        return 0;
    }
    const std::string& line = lines[index];
    if (buffer && size > 0) {
        // Copies at most size - 1 characters and always terminates. For example, a 10-character
        // line with size 4 copies 3 characters and returns 10, so callers compare the result with
        // size to detect truncation.
        const size_t copied = line.size() < size - 1 ? line.size() : size - 1;
        std::memcpy(buffer, line.data(), copied);
        buffer[copied] = '\0';
    }
    return line.size();
}

void ProTestClearCallLog(void)
{
    HostState::instance().clearCallLines();
}

void ProTestInjectFailure(const char* function, unsigned nth, int status, unsigned count)
{
    // A null function name is ignored rather than injected.
    if (!function) return;
    HostState::instance().injectFailure(function, nth, status, count);
}

int ProTestWindowCreate(void)
{
    return HostState::instance().createWindow();
}

ProError ProTestWindowClose(int windowId)
{
    return HostState::instance().closeWindow(windowId);
}

ProError ProTestWindowSetCurrent(int windowId)
{
    return HostState::instance().activateWindow(windowId);
}

void ProTestSetPixelFormatHint(int hint)
{
    HostState::instance().setPixelFormatHint(hint);
}

ProError ProTestRendererCallbacksGet(ProARRendererCallbacks* callbacks)
{
    if (!callbacks) return PRO_TK_BAD_INPUTS;
    const auto registered = HostState::instance().callbacks();
    if (!registered) return PRO_TK_E_NOT_FOUND;
    *callbacks = *registered;
    return PRO_TK_NO_ERROR;
}

void* ProTestRendererHandleGet(int windowId)
{
    return HostState::instance().rendererHandle(windowId);
}

int ProTestRendererBound(int windowId)
{
    return HostState::instance().rendererBound(windowId) ? 1 : 0;
}

int ProTestEndRequested(void)
{
    return HostState::instance().endRequested() ? 1 : 0;
}

}  // extern "C"
