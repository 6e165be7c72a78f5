/*
 * Keeps the exit status beside the message runtime_error holds.
 */
#include "HostError.h"

namespace vlr_host {

HostError::HostError(ExitStatus status, const std::string& message)
    : std::runtime_error(message), m_status(status)
{
}

}  // namespace vlr_host
