// Assertions that stay active in every build. A failed assertion throws
// instead of aborting: the add-in runs inside the host's process, and the
// host boundary turns the exception into a log record and an error status.
#pragma once

#include <stdexcept>
#include <string>

namespace vlr {

class AssertionError : public std::logic_error {
public:
    AssertionError(const char* expression, const char* file, int line)
        : std::logic_error(std::string("Assertion \"") + expression + "\" failed: " + file + ", line " +
                           std::to_string(line))
    {
    }
};

}  // namespace vlr

#define VLR_ASSERT(expression)                                                           \
    do {                                                                                 \
        if (!(expression)) throw ::vlr::AssertionError(#expression, __FILE__, __LINE__); \
    } while (false)
