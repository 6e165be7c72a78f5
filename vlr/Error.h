// SDK status codes as exceptions.
#pragma once

#include <cerrno>
#include <stdexcept>
#include <string>

#include "vlrsdk/vlr.h"

namespace vlr {

// A failed SDK call: the status and its message.
class Error : public std::runtime_error {
public:
    explicit Error(int status);
    // With the errno that caused it (0: none): the message names both.
    Error(int status, int cause);
    // With the SDK's own words on what failed (empty: none), after the
    // status's text.
    Error(int status, const std::string& detail);
    ~Error() override;

    int status() const { return m_status; }

private:
    int m_status;
};

// Throws Error for every status but 0.
void checkStatus(int status);

// The text of an SDK status; unknown ones share one text.
const char* errorMessage(int status);
// The status's text followed by ": " and the system's text of the cause
// (errno), as "I/O error: No such file or directory"; cause 0 adds nothing.
std::string errorMessage(int status, int cause);

// The status of an SDK call that writes a file, and the system's cause of
// its I/O error, which the SDK leaves in errno (0 for any other outcome).
struct FileStatus {
    int status = 0;
    int cause = 0;
};
template <class Call>
FileStatus fileCall(Call&& call)
{
    errno = 0;
    const int status = call();
    const int cause = errno;
    return {status, status == VLR_ERROR_IO_ERROR ? cause : 0};
}

}  // namespace vlr
