// SDK status codes as exceptions.
#pragma once

#include <stdexcept>
#include <string>

namespace vlr {

// A failed SDK call: the status and its message.
class Error : public std::runtime_error {
public:
    explicit Error(int status);
    // With the errno that caused it (0: none): the message names both.
    Error(int status, int cause);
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

}  // namespace vlr
