#include "SessionProcess.h"

#include <signal.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <thread>

#include "AddInLog.h"
#include "HostError.h"
#include "HostSession.h"
#include "ProfileDirectory.h"

namespace vlr_host {

namespace {

// Time a session gets beyond its --timeout to end on its own.
constexpr double kGraceSeconds = 30.0;

int runSession(const HostOptions& options, const std::filesystem::path& addInPath)
{
    try {
        HostSession(options, addInPath).run();
        return static_cast<int>(ExitStatus::Success);
    } catch (const HostError& e) {
        std::cerr << "vlr_host: " << e.what() << std::endl;
        return static_cast<int>(e.status());
    } catch (const std::exception& e) {
        std::cerr << "vlr_host: unexpected error: " << e.what() << std::endl;
        return static_cast<int>(ExitStatus::Crashed);
    }
}

// The child's exit status, or Crashed when it did not exit.
int waitForSession(pid_t child, double timeoutSeconds)
{
    const auto start = std::chrono::steady_clock::now();
    int status = 0;
    for (;;) {
        const pid_t done = waitpid(child, &status, timeoutSeconds > 0.0 ? WNOHANG : 0);
        if (done == child) break;
        if (done < 0 && errno != EINTR) {
            std::cerr << "vlr_host: lost the host session: " << strerror(errno) << std::endl;
            return static_cast<int>(ExitStatus::Crashed);
        }
        const double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (timeoutSeconds > 0.0 && elapsed > timeoutSeconds + kGraceSeconds) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            std::cerr << "vlr_host: the host session did not respond; stopped after "
                      << static_cast<int>(elapsed) << " s" << std::endl;
            return static_cast<int>(ExitStatus::Crashed);
        }
        if (timeoutSeconds > 0.0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        std::cerr << "vlr_host: the host session died: " << strsignal(WTERMSIG(status)) << std::endl;
    return static_cast<int>(ExitStatus::Crashed);
}

}  // namespace

int runSessionProcess(const HostOptions& options, const std::filesystem::path& addInPath)
{
    const ProfileDirectory profile = ProfileDirectory::locate(options.profileDirectory);
    const AddInLog log(profile.workingDirectory(options.addInOption("workdir_path")));

    std::cout.flush();
    std::cerr.flush();
    const pid_t child = fork();
    if (child < 0) {
        std::cerr << "vlr_host: cannot start the host session: " << strerror(errno) << std::endl;
        return static_cast<int>(ExitStatus::Crashed);
    }
    if (child == 0) {
        // exit, not _exit: unloading the add-in closes its log file.
        std::exit(runSession(options, addInPath));
    }

    const int status = waitForSession(child, options.timeoutSeconds);
    const std::vector<std::string> lines = log.linesWrittenSince();
    if (!lines.empty()) {
        std::cerr << "vlr_host: the add-in logged (" << log.path().string() << "):\n";
        for (const std::string& line : lines) std::cerr << "  " << line << "\n";
    } else if (status == static_cast<int>(ExitStatus::AddInFailed)) {
        std::cerr << "vlr_host: the add-in logged nothing (" << log.path().string()
                  << " is unchanged; start-up options are checked before the log starts)\n";
    }
    std::cerr.flush();
    return status;
}

}  // namespace vlr_host
