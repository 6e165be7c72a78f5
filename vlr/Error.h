// SDK status codes as exceptions.
#pragma once

#include <stdexcept>

namespace vlr {

// A failed SDK call: the status and its message.
class Error : public std::runtime_error {
public:
    explicit Error(int status);
    ~Error() override;

    int status() const { return m_status; }

private:
    int m_status;
};

// Throws Error for every status but 0.
void checkStatus(int status);

// The text of an SDK status; unknown ones share one text.
const char* errorMessage(int status);

}  // namespace vlr
