// A failed host TOOLKIT call: the status it returned, with the status's
// symbolic name as the message.
#pragma once

#include <stdexcept>
#include <string>

namespace vlr_creo {

class CreoException : public std::runtime_error {
public:
    // The message is the host's name for the status, "" for an unknown one.
    explicit CreoException(int error);
    // The message as given: what failed, for a status the host's name alone
    // leaves the user no way to act on.
    CreoException(int error, const std::string& message);

    int error() const { return m_error; }

private:
    int m_error;
};

// Throws CreoException for any status but 0.
void checkProStatus(int status);

}  // namespace vlr_creo
