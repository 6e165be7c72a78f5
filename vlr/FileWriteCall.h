// SDK calls that write a file, with the system's cause of a failure where
// the renderer tells it: ours leaves it in errno after an I/O error, which
// the renderer's published declarations do not promise. Built against those
// alone, the cause is always unknown (0).
#pragma once

#include <cerrno>
#include <string>

#include "vlrsdk/vlr.h"

namespace vlr {

struct FileWriteStatus {
    int status = 0;
    // The errno value behind an I/O error; 0 when unknown or for any other
    // outcome.
    int cause = 0;
};

template <class Call>
FileWriteStatus callWritingFile(Call&& call)
{
#ifdef VLR_IO_ERROR_CAUSE_IN_ERRNO
    errno = 0;
    const int status = call();
    const int cause = errno;
    return {status, status == VLR_ERROR_IO_ERROR ? cause : 0};
#else
    return {call(), 0};
#endif
}

// The system's words for an errno value, as "Permission denied".
std::string causeText(int cause);

}  // namespace vlr
