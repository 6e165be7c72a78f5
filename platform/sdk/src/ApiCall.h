// The C boundary: every API function runs its body through apiCall, which
// logs the call, applies injected failures and turns every exception into a
// status, so nothing thrown inside the library reaches the caller.
#pragma once

#include <cerrno>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <new>
#include <string>
#include <type_traits>

#include "CallLog.h"
#include "FailureInjector.h"
#include "Registry.h"
#include "StatusError.h"
#include "vlrsdk/vlrx.h"

namespace vlrsdk::api {

// Argument wrappers that choose how an argument is printed.
struct Hex {
    unsigned value;
};
struct Matrix16 {
    const float* values;
};
struct IntList {
    const int* values;
    size_t count;
};
struct HandleList {
    const void* const* values;
    size_t count;
};

// One argument appended to a log line. Handles print as "#n" (or "null",
// "invalid"); data pointers as "data" or "null"; out pointers as "out".
void appendArg(std::string& line, int value);
void appendArg(std::string& line, unsigned value);
void appendArg(std::string& line, size_t value);
void appendArg(std::string& line, float value);
void appendArg(std::string& line, Hex value);
void appendArg(std::string& line, const char* text);
void appendArg(std::string& line, void* handle);
void appendArg(std::string& line, vlrx_context handle);
void appendArg(std::string& line, vlrx_material handle);
void appendArg(std::string& line, const void* data);
void appendArg(std::string& line, const float* data);
void appendArg(std::string& line, const int* data);
void appendArg(std::string& line, void** out);
void appendArg(std::string& line, vlrx_context* out);
void appendArg(std::string& line, vlrx_material* out);
void appendArg(std::string& line, size_t* out);
void appendArg(std::string& line, Matrix16 matrix);
void appendArg(std::string& line, IntList list);
void appendArg(std::string& line, HandleList list);
void appendArg(std::string& line, vlr_image_format format);
void appendArg(std::string& line, const vlr_image_desc* desc);
void appendArg(std::string& line, const vlr_framebuffer_desc* desc);

template <class... Args>
std::string formatCall(const char* function, const Args&... args)
{
    std::string line = function;
    line += '(';
    [[maybe_unused]] bool first = true;
    ((line += first ? "" : ", ", first = false, appendArg(line, args)), ...);
    line += ')';
    return line;
}

// Runs `body` for the API function `function` and returns its status: 0 when
// the body returns normally (or the body's own int result), the status of a
// StatusError, VLR_ERROR_OUT_OF_SYSTEM_MEMORY for bad_alloc and
// VLR_ERROR_INTERNAL_ERROR for anything else. A function whose result is not
// a status names the one value it fails with as `kFailure`. A StatusError
// or injected failure leaves its system cause in errno (0 when it has none),
// after every destructor of the body has run.
template <int kFailure = 0, class Body, class... Args>
int apiCall(const char* function, Body&& body, const Args&... args)
{
    try {
        CallLog& log = CallLog::instance();
        if (log.enabled()) log.record(formatCall(function, args...));
        if (const auto injected = FailureInjector::instance().check(function)) {
            errno = 0;
            return *injected;
        }
        if constexpr (std::is_void_v<std::invoke_result_t<Body>>) {
            body();
            return VLR_SUCCESS;
        } else {
            return body();
        }
    } catch (const StatusError& error) {
        errno = error.cause();
        return kFailure ? kFailure : error.status();
    } catch (const std::bad_alloc&) {
        return kFailure ? kFailure : VLR_ERROR_OUT_OF_SYSTEM_MEMORY;
    } catch (...) {
        return kFailure ? kFailure : VLR_ERROR_INTERNAL_ERROR;
    }
}

// Checked before an object is made, so a null out pointer creates nothing.
inline void requireOut(const void* out)
{
    require(out != nullptr, VLR_ERROR_NULLPTR, "null output pointer");
}

// Registers a new object and hands its handle to the caller.
template <class Handle>
void publish(std::shared_ptr<Object> object, Handle* out)
{
    *out = static_cast<Handle>(Registry::instance().add(std::move(object)));
}

inline void requireFinite(std::initializer_list<float> values)
{
    for (const float value : values) {
        require(std::isfinite(value), VLR_ERROR_INVALID_PARAMETER, "non-finite value");
    }
}

inline void requireName(const char* name)
{
    require(name != nullptr, VLR_ERROR_NULLPTR, "null name");
}

}  // namespace vlrsdk::api
