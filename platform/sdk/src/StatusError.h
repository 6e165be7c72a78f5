// Leaves an SDK call with a status: thrown anywhere inside the library and
// turned into the function's return value at the C boundary (ApiCall.h).
#pragma once

#include <stdexcept>

namespace vlrsdk {

class StatusError : public std::runtime_error {
public:
    StatusError(int status, const char* what) : std::runtime_error(what), m_status(status) {}
    int status() const noexcept { return m_status; }

private:
    int m_status;
};

// Throws StatusError(status) unless `condition` holds.
inline void require(bool condition, int status, const char* what)
{
    if (!condition) throw StatusError(status, what);
}

}  // namespace vlrsdk
