// A failed host TOOLKIT call: the status it returned, with the status's
// symbolic name as the message.
#pragma once

#include <stdexcept>

namespace vlr_creo {

class CreoException : public std::runtime_error {
public:
    // The message is the host's name for the status, "" for an unknown one.
    explicit CreoException(int error);

    int error() const { return m_error; }

private:
    int m_error;
};

// Throws CreoException for any status but 0.
void checkProStatus(int status);

}  // namespace vlr_creo
