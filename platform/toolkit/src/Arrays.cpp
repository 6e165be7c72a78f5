/*
 * Array size and free calls. Each is logged first so tests can inject a failure, then checked
 * against the host's array table, which refuses handles it does not hold.
 */
#include <climits>

#include "HostArrays.h"
#include "HostState.h"
#include "protk/ProArray.h"

using protk::callLine;
using protk::HostArrays;
using protk::HostState;

extern "C" ProError ProArraySizeGet(ProArray array, int* size)
{
    if (int injected =
            HostState::instance().beginCall("ProArraySizeGet", callLine("ProArraySizeGet", array, size)))
        return injected;
    std::size_t count = 0;
    // A count above INT_MAX cannot be reported through the int output, so it is refused as bad
    // input rather than truncated.
    if (!size || !HostArrays::instance().size(array, &count) || count > INT_MAX) return PRO_TK_BAD_INPUTS;
    *size = static_cast<int>(count);
    return PRO_TK_NO_ERROR;
}

extern "C" ProError ProArrayFree(ProArray* array)
{
    // The handle is read for the log only when the pointer is non-null; a null pointer is logged
    // as null.
    if (int injected = HostState::instance().beginCall("ProArrayFree",
                                                       callLine("ProArrayFree", array ? *array : nullptr)))
        return injected;
    if (!array || !HostArrays::instance().free(*array)) return PRO_TK_BAD_INPUTS;
    *array = nullptr;
    return PRO_TK_NO_ERROR;
}
