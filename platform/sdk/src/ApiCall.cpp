/*
 * Turns each argument of an API call into text for the log line that formatCall builds, with one
 * appendArg overload per argument kind, all appending to the same growing string. Numbers and
 * small structures go through appendFormatted's fixed buffer. Handles print as the Registry's
 * description of them. Data and out pointers print only as whether they are null. Strings are
 * quoted, and matrices and arrays become bracketed lists.
 */
#include "ApiCall.h"

#include <cstdio>

#include "Registry.h"

namespace vlrsdk::api {

namespace {

template <class... T>
void appendFormatted(std::string& line, const char* format, T... values)
{
    // Sized for one number or one small braced structure; longer output is cut, not reallocated.
    char buffer[64];
    // snprintf returns the length the full text would have had, which may exceed the buffer.
    const int n = std::snprintf(buffer, sizeof buffer, format, values...);
    // A negative result (an encoding error) appends nothing. A result of 64 or more is capped at
    // the 63 characters that fit before the terminating NUL.
    if (n > 0) line.append(buffer, size_t(n) < sizeof buffer ? size_t(n) : sizeof buffer - 1);
}

void appendHandle(std::string& line, const void* handle)
{
    line += Registry::instance().describe(handle);
}

void appendPointer(std::string& line, const void* pointer, const char* nonNull)
{
    line += pointer ? nonNull : "null";
}

}  // namespace

void appendArg(std::string& line, int value)
{
    appendFormatted(line, "%d", value);
}
void appendArg(std::string& line, unsigned value)
{
    appendFormatted(line, "%u", value);
}
void appendArg(std::string& line, size_t value)
{
    appendFormatted(line, "%zu", value);
}
void appendArg(std::string& line, float value)
{
    // float is widened to double for %g, which prints six significant digits, so 0.1f prints as
    // "0.1" and 1e-7f as "1e-07".
    appendFormatted(line, "%g", double(value));
}
void appendArg(std::string& line, Hex value)
{
    appendFormatted(line, "0x%X", value.value);
}

void appendArg(std::string& line, const char* text)
{
    if (!text) {
        line += "null";
        return;
    }
    // The text is appended as it stands between quotes; a null pointer prints as bare null so it
    // can be told apart from an empty string.
    line += '"';
    line += text;
    line += '"';
}

void appendArg(std::string& line, void* handle)
{
    appendHandle(line, handle);
}
void appendArg(std::string& line, vlrx_context handle)
{
    appendHandle(line, handle);
}
void appendArg(std::string& line, vlrx_material handle)
{
    appendHandle(line, handle);
}
void appendArg(std::string& line, const void* data)
{
    // Only the null-ness of data arrays is logged; their contents are never read here, so a log
    // line stays short whatever the array size.
    appendPointer(line, data, "data");
}
void appendArg(std::string& line, const float* data)
{
    appendPointer(line, data, "data");
}
void appendArg(std::string& line, const int* data)
{
    appendPointer(line, data, "data");
}
void appendArg(std::string& line, void** out)
{
    appendPointer(line, out, "out");
}
void appendArg(std::string& line, vlrx_context* out)
{
    appendPointer(line, out, "out");
}
void appendArg(std::string& line, vlrx_material* out)
{
    appendPointer(line, out, "out");
}
void appendArg(std::string& line, size_t* out)
{
    appendPointer(line, out, "out");
}

// "[a, b, ...]", or "null" without values.
template <typename T, typename AppendOne>
void appendList(std::string& line, const T* values, size_t count, AppendOne appendOne)
{
    // A null array prints "null" even when count is non-zero, while a non-null array with count 0
    // prints "[]".
    if (!values) {
        line += "null";
        return;
    }
    line += '[';
    for (size_t i = 0; i < count; ++i) {
        if (i) line += ", ";
        appendOne(line, values[i]);
    }
    line += ']';
}

void appendArg(std::string& line, Matrix16 matrix)
{
    // A matrix is always read as exactly 16 floats in the order given, whatever the transpose flag
    // of the call.
    appendList(line, matrix.values, 16, [](std::string& out, float value) { appendArg(out, value); });
}

void appendArg(std::string& line, IntList list)
{
    appendList(line, list.values, list.count, [](std::string& out, int value) { appendArg(out, value); });
}

void appendArg(std::string& line, HandleList list)
{
    // The generic lambda receives each element as const void*, which goes straight to the
    // Registry's description.
    appendList(line, list.values, list.count,
               [](std::string& out, auto handle) { appendHandle(out, handle); });
}

void appendArg(std::string& line, vlr_image_format format)
{
    appendFormatted(line, "{%d, %d}", format.num_components, format.type);
}

void appendArg(std::string& line, const vlr_image_desc* desc)
{
    if (!desc) {
        line += "null";
        return;
    }
    appendFormatted(line, "{%u, %u, %u, %u, %u}", desc->image_width, desc->image_height, desc->image_depth,
                    desc->image_row_pitch, desc->image_slice_pitch);
}

void appendArg(std::string& line, const vlr_framebuffer_desc* desc)
{
    if (!desc) {
        line += "null";
        return;
    }
    appendFormatted(line, "{%u, %u}", desc->fb_width, desc->fb_height);
}

}  // namespace vlrsdk::api
