// Failures of the host program, each with the exit status it ends the
// program with.
#pragma once

#include <stdexcept>
#include <string>

namespace vlr_host {

// Exit statuses of vlr_host (documented in the README).
enum class ExitStatus : int {
    Success = 0,
    BadInput = 1,        // command line, model, environment image or window size
    AddInFailed = 2,     // the add-in could not be loaded or did not start rendering
    CallbackFailed = 3,  // a renderer callback returned an error
    LimitReached = 4,    // --frames or --timeout ended the run before the image was saved
    NoImage = 5,         // the add-in ended the session without writing the image
    Crashed = 6,         // the host session died (signal) or did not respond
};

class HostError : public std::runtime_error {
public:
    HostError(ExitStatus status, const std::string& message);

    ExitStatus status() const { return m_status; }

private:
    ExitStatus m_status;
};

}  // namespace vlr_host
