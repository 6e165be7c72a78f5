/*
 * Writes a failed SDK delete as an error-level log record with the function's name, the status's
 * message and its number, without throwing.
 */
#include "vlr/ContextObject.h"

#include <ostream>

#include "vlr/LogRecord.h"

namespace vlr::detail {

void reportFailedDelete(const char* function, int status) noexcept
{
    logRecord(boost::log::trivial::error, [&](std::ostream& out) {
        out << function << " failed: " << errorMessage(status) << " (" << status << ")";
    });
}

}  // namespace vlr::detail
