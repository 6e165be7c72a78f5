// Runs a host session in a child process and reports on it. The add-in
// writes its log only when it is unloaded, so the log can be shown once
// the child has ended; and an add-in that hangs inside a callback cannot
// keep the program past its time limit.
#pragma once

#include <filesystem>

#include "HostOptions.h"

namespace vlr_host {

// The program's exit status (see ExitStatus).
int runSessionProcess(const HostOptions& options, const std::filesystem::path& addInPath);

}  // namespace vlr_host
