#include "vlr/ContextObject.h"

#include <boost/log/trivial.hpp>

namespace vlr::detail {

void reportFailedDelete(const char* function, int status) noexcept
{
    try {
        BOOST_LOG_TRIVIAL(error) << function << " failed: " << errorMessage(status) << " (" << status << ")";
    } catch (...) {
        // Nothing more can be done from a destructor.
    }
}

}  // namespace vlr::detail
