// Runs a host session in a child process and reports on it. The add-in
// writes its log only when it is unloaded, so the log can be shown once
// the child has ended; an add-in that hangs inside a callback cannot keep
// the program past its time limit; and the files of the run are removed
// whatever the child's fate. The child dies with the program, and the
// signals that end the program end the child first.
#pragma once

#include <filesystem>

#include "HostOptions.h"

namespace vlr_host {

// The program's exit status (see ExitStatus). A signal that asks the
// program to end (SIGINT, SIGTERM, SIGHUP) ends it after the session, by
// the same signal.
int runSessionProcess(const HostOptions& options, const std::filesystem::path& addInPath);

}  // namespace vlr_host
