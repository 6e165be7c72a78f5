// A host function's failure with the status it answers; thrown anywhere
// below a host function and turned into that status by hostCall.
#pragma once

#include <stdexcept>

#include "protk/ProToolkit.h"

namespace protk {

class HostError : public std::runtime_error {
public:
    explicit HostError(ProError status) : std::runtime_error(ProToolkitErrorName(status)), m_status(status) {}

    ProError status() const { return m_status; }

private:
    ProError m_status;
};

inline void require(bool condition, ProError status)
{
    if (!condition) throw HostError(status);
}

}  // namespace protk
