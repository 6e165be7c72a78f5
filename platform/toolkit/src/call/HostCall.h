// The C boundary of the headless host. Every host function runs its body
// through hostCall (or win32Call), which logs the call with its arguments,
// answers an injected failure instead of doing the work and turns every
// exception into a status, so nothing thrown inside the host reaches the
// caller. Test hooks go through hookCall: not logged, never failed by
// injection, but guarded the same way.
//
//   extern "C" ProError ProWindowActivate(int windowId)
//   {
//       return hostCall("ProWindowActivate", [&] { return host().windows().activate(windowId); },
//                       windowId);
//   }
#pragma once

#include <new>
#include <optional>
#include <type_traits>
#include <utility>

#include "call/CallLine.h"
#include "call/HostError.h"
#include "host/HostRegistry.h"

namespace protk {

// Logs the call; the status injected for it (on the component, when the call
// addresses one), or nullopt to do the work.
template <class... Args>
std::optional<int> enterCall(const char* function, const char* component, const Args&... args)
{
    HostRegistry& registry = host();
    if (registry.callLog().enabled()) registry.callLog().record(callLine(function, args...));
    return registry.failures().check(function, component);
}

// The body's status (PRO_TK_NO_ERROR for a body without one); a HostError's
// status, PRO_TK_OUT_OF_MEMORY or PRO_TK_GENERAL_ERROR for what it throws.
template <class Body>
ProError hookCall(Body&& body) noexcept
{
    try {
        if constexpr (std::is_void_v<std::invoke_result_t<Body>>) {
            body();
            return PRO_TK_NO_ERROR;
        } else {
            return body();
        }
    } catch (const HostError& error) {
        return error.status();
    } catch (const std::bad_alloc&) {
        return PRO_TK_OUT_OF_MEMORY;
    } catch (...) {
        return PRO_TK_GENERAL_ERROR;
    }
}

// The body's result, or `failed` when it throws: for test hooks whose result
// is not a status.
template <class Result, class Body>
Result hookValue(Result failed, Body&& body) noexcept
{
    try {
        return body();
    } catch (...) {
        return failed;
    }
}

// hostCall for a call on a dialog component (for a call on a dialog itself:
// the dialog's name), so that a failure can be injected on that component.
template <class Body, class... Args>
ProError hostCallOn(const char* function, const char* component, Body&& body, const Args&... args) noexcept
{
    return hookCall([&]() -> ProError {
        if (const auto injected = enterCall(function, component, args...)) return *injected;
        return hookCall(std::forward<Body>(body));
    });
}

template <class Body, class... Args>
ProError hostCall(const char* function, Body&& body, const Args&... args) noexcept
{
    return hostCallOn(function, nullptr, std::forward<Body>(body), args...);
}

// A Win32 stand-in function, whose result is not a status: an injected
// failure and any exception answer `failed`.
template <class Result, class Body, class... Args>
Result win32Call(const char* function, Result failed, Body&& body, const Args&... args) noexcept
{
    return hookValue(failed, [&]() -> Result {
        if (enterCall(function, nullptr, args...)) return failed;
        return body();
    });
}

}  // namespace protk
