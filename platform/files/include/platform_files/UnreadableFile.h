// Why a file could not be read, as readRegularFile reports it: a reason
// callers tell apart, and a message in words without the path, which the
// caller adds as it names the file to its user.
#pragma once

#include <stdexcept>
#include <string>

namespace platform_files {

class UnreadableFile : public std::runtime_error {
public:
    enum class Reason {
        Missing,     // "no such file"
        NotRegular,  // "not a regular file": a folder, named pipe, device or socket
        TooLarge,    // "larger than N MiB"
        Failed,      // the system's reason, or "changed while it was read"
    };

    UnreadableFile(Reason reason, const std::string& message);

    Reason reason() const { return m_reason; }

private:
    Reason m_reason;
};

}  // namespace platform_files
