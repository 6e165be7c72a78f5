/*
 * Turns an errno value into the system's text through the generic error category.
 */
#include "vlr/FileWriteCall.h"

#include <system_error>

namespace vlr {

std::string causeText(int cause)
{
    return std::generic_category().message(cause);
}

}  // namespace vlr
