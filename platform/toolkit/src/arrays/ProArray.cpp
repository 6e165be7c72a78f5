/*
 * C entry points over host().arrays(), answering PRO_TK_BAD_INPUTS for a null output or an address
 * the host does not track.
 */
#include <climits>

#include "call/HostCall.h"
#include "protk/ProArray.h"

using protk::host;
using protk::hostCall;

extern "C" ProError ProArraySizeGet(ProArray array, int* size)
{
    return hostCall(
        "ProArraySizeGet",
        [&]() -> ProError {
            std::size_t count = 0;
            // A count above INT_MAX cannot be reported through the int output, so it is refused as
            // well.
            if (!size || !host().arrays().size(array, &count) || count > INT_MAX) return PRO_TK_BAD_INPUTS;
            *size = static_cast<int>(count);
            return PRO_TK_NO_ERROR;
        },
        array, size);
}

extern "C" ProError ProArrayFree(ProArray* array)
{
    return hostCall(
        "ProArrayFree",
        [&]() -> ProError {
            if (!array || !host().arrays().free(*array)) return PRO_TK_BAD_INPUTS;
            *array = nullptr;
            return PRO_TK_NO_ERROR;
        },
        array ? *array : nullptr);
}
