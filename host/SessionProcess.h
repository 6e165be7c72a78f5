// Runs a host session in a child process and reports on it. The child
// reports the log records it wrote once the add-in is unloaded (the
// program shows the file, with a caveat, when the child could not); an
// add-in that hangs inside a callback cannot keep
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
