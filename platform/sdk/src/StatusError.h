// Leaves an SDK call with a status: thrown anywhere inside the library and
// turned into the function's return value at the C boundary (ApiCall.h).
#pragma once

#include <stdexcept>

namespace vlrsdk {

class StatusError : public std::runtime_error {
public:
    // `cause`: the errno of the system call that failed, 0 for none; the C
    // boundary leaves it in errno for the caller.
    StatusError(int status, const char* what, int cause = 0)
        : std::runtime_error(what), m_status(status), m_cause(cause)
    {
    }
    int status() const noexcept { return m_status; }
    int cause() const noexcept { return m_cause; }

private:
    int m_status;
    int m_cause;
};

// Throws StatusError(status) unless `condition` holds.
inline void require(bool condition, int status, const char* what)
{
    if (!condition) throw StatusError(status, what);
}

}  // namespace vlrsdk
