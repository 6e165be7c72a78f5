/*
 * Maps SDK status codes to exceptions and text. checkStatus throws an Error for any nonzero
 * status, and Error's constructor takes its what() text from errorMessage, so the lookup runs
 * before the exception object exists.
 */
#include "vlr/Error.h"

#include <unordered_map>

namespace vlr {

Error::Error(int status) : std::runtime_error(errorMessage(status)), m_status(status)
{
}

Error::~Error() = default;

void checkStatus(int status)
{
    if (status != 0) throw Error(status);
}

const char* errorMessage(int status)
{
    // The table is built once, on the first call. A code that is not in it, such as -4, 0 or any
    // positive value, gets the shared fallback text.
    static const std::unordered_map<int, const char*> messages = {
        {-1, "Compute API not supported"},
        {-2, "Out of system memory"},
        {-3, "Out of video memory"},
        {-5, "Invalid lightpaht expr"},
        {-6, "Invalid image"},
        {-7, "Invalid AA method"},
        {-8, "Unsupported image format"},
        {-9, "Invalid GL texture"},
        {-10, "Invalid CL image"},
        {-11, "Invalid object"},
        {-12, "Invalid parameter"},
        {-13, "Invalid tag"},
        {-14, "Invalid light"},
        {-15, "Invalid context"},
        {-16, "Not implemented"},
        {-17, "Invalid API version"},
        {-18, "Internal error"},
        {-19, "I/O error"},
        {-20, "Unsupported shader parameter type"},
        {-21, "Material stack overflow"},
        {-22, "Invalid parameter type"},
        {-23, "Unsupported"},
        {-24, "OpenCL out of host memory"},
        {-25, "OpenGL error"},
        {-26, "OpenCL error"},
        {-27, "Nullptr error"},
        {-28, "Invalid node type"},
        {-29, "Error: aborted"},
    };
    const auto it = messages.find(status);
    // Every returned pointer points at a string literal, so a caller may keep it for the life of
    // the program.
    return it != messages.end() ? it->second : "VeltraLumora: Unkown Error";
}

}  // namespace vlr
