#include "SessionProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <string.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <new>
#include <optional>
#include <string_view>
#include <thread>

#include "AddInLog.h"
#include "DescriptorRoom.h"
#include "HostError.h"
#include "HostSession.h"
#include "ProfileDirectory.h"
#include "QuotedWord.h"
#include "SessionLogWatch.h"
#include "SignalForwarder.h"
#include "TemporaryDirectory.h"

namespace vlr_host {

namespace {

using Clock = std::chrono::steady_clock;

// Time a session gets beyond its --timeout to end on its own (it checks the
// limit between image requests, then closes its window) before it is
// stopped; and time it gets to end after a signal was passed on to it.
constexpr std::chrono::seconds kGrace(3);

// What the session process tells the program through a pipe as it ends:
// that it reported on the log itself.
constexpr char kLogReported = 'R';

// The status the toolkit gives the add-in for a dialog or pick that nobody
// answers. The add-in logs it bare, which reads like a real deadlock after
// the run's own account of what was left unanswered.
constexpr std::string_view kNobodyAnswers = "PRO_TK_E_DEADLOCK";

void explainNobodyAnswers(std::optional<LoggedRecords>& records)
{
    if (!records) return;
    for (std::string& line : records->lines)
        if (line.find(kNobodyAnswers) != std::string::npos)
            line +=
                " (how the host tells the add-in that nobody answered the dialog or pick above; "
                "not a deadlock)";
}

int runSession(const HostOptions& options, const std::filesystem::path& addInPath,
               const std::filesystem::path& textureDirectory, const AddInLog& log, int reportPipe)
{
    int status = static_cast<int>(ExitStatus::Success);
    // Before the add-in is loaded: its first record opens the log.
    SessionLogWatch logWatch(log.path());
    std::optional<HostSession> session;
    try {
        session.emplace(options, addInPath, textureDirectory, logWatch);
        session->run();
    } catch (const HostError& e) {
        std::cerr << "vlr_host: " << shownLines(e.what()) << std::flush;
        status = static_cast<int>(e.status());
    } catch (const std::bad_alloc&) {
        // The host's side of the session, not the add-in, ran out: the run
        // fails as the add-in's own lack of memory makes it fail.
        std::cerr << "vlr_host: out of memory" << std::endl;
        status = static_cast<int>(ExitStatus::CallbackFailed);
    } catch (const std::exception& e) {
        std::cerr << "vlr_host: unexpected error: " << shownLines(e.what()) << std::flush;
        status = static_cast<int>(ExitStatus::Crashed);
    }
    // The add-in is gone; its log stays open until the process ends.
    try {
        std::optional<LoggedRecords> records = logWatch.recordsSince(SessionLogWatch::Mark{});
        if (session && session->leftAskingUnanswered()) explainNobodyAnswers(records);
        log.report(std::cerr, records);
        std::cerr.flush();
        if (write(reportPipe, &kLogReported, 1) != 1) {
            // The program then shows the file with a caveat.
        }
    } catch (const std::exception& e) {
        std::cerr << "vlr_host: cannot tell what the add-in logged: " << shownLines(e.what()) << std::flush;
    }
    close(reportPipe);
    return status;
}

void stop(pid_t child, int& status)
{
    kill(child, SIGKILL);
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
}

// Waits for the session, within its time limit (if any) and a grace after a
// forwarded signal; returns the session's exit status.
int waitForSession(pid_t child, double timeoutSeconds, const SignalForwarder& signals)
{
    constexpr int crashed = static_cast<int>(ExitStatus::Crashed);
    const Clock::time_point start = Clock::now();
    std::optional<Clock::time_point> deadline;
    if (timeoutSeconds > 0.0)
        deadline = start + std::chrono::duration_cast<Clock::duration>(
                               std::chrono::duration<double>(timeoutSeconds) + kGrace);
    int status = 0;
    for (;;) {
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child) break;
        if (done < 0 && errno != EINTR) {
            std::cerr << "vlr_host: lost the host session: " << strerror(errno) << std::endl;
            return crashed;
        }
        if (signals.received() != 0 && !deadline) deadline = Clock::now() + kGrace;
        if (deadline && Clock::now() >= deadline) {
            stop(child, status);
            if (signals.received() != 0) return crashed;
            std::cerr << "vlr_host: time limit of " << timeoutSeconds
                      << " s reached; the host session did not end by itself and was stopped" << std::endl;
            return static_cast<int>(ExitStatus::LimitReached);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status) && signals.received() == 0)
        std::cerr << "vlr_host: the host session died: " << strsignal(WTERMSIG(status)) << std::endl;
    return crashed;
}

// The status of a run that cannot start its session: one short of
// processes, memory or descriptors ends as a run short of memory does.
ExitStatus shortOf(int cause)
{
    const bool shortage = cause == EAGAIN || cause == ENOMEM || cause == EMFILE || cause == ENFILE;
    return shortage ? ExitStatus::CallbackFailed : ExitStatus::Crashed;
}

// Whether the session reported on the log before it ended.
bool sessionReportedLog(int reportPipe)
{
    char reported = 0;
    // The writing end is closed in both processes now: no read blocks.
    return read(reportPipe, &reported, 1) == 1 && reported == kLogReported;
}

}  // namespace

int runSessionProcess(const HostOptions& options, const std::filesystem::path& addInPath)
{
    if (const std::optional<std::string> shortage = descriptorShortage()) {
        std::cerr << "vlr_host: " << *shortage << std::endl;
        return static_cast<int>(ExitStatus::CallbackFailed);
    }
    const ProfileDirectory profile = ProfileDirectory::locate(options.profileDirectory);
    const AddInLog log(profile.workingDirectory(options.addInOption("workdir_path")));
    if (const std::optional<std::string> kind = log.specialFile()) {
        std::cerr << "vlr_host: the add-in's log " << shownPath(log.path().string()) << " is " << *kind
                  << ", not a file: the add-in would block on it or write into it; remove it and run again\n";
        return static_cast<int>(ExitStatus::BadInput);
    }
    if (const std::optional<std::string> reason = log.unwritable())
        std::cerr << "vlr_host: warning: the add-in cannot write its log " << shownPath(log.path().string())
                  << " (" << *reason << "): the errors it logs are lost\n";
    const TemporaryDirectory textures("vlr_host-textures");

    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        std::cerr << "vlr_host: cannot start the host session: " << strerror(errno) << std::endl;
        return static_cast<int>(shortOf(errno));
    }
    SignalForwarder signals;
    std::cout.flush();
    std::cerr.flush();
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child < 0) {
        const int cause = errno;
        std::cerr << "vlr_host: cannot start the host session: " << strerror(cause)
                  << (cause == EAGAIN ? " (the limit on the account's or the container's processes)" : "")
                  << std::endl;
        close(report[0]);
        close(report[1]);
        return static_cast<int>(shortOf(cause));
    }
    if (child == 0) {
        SignalForwarder::restoreDefaultsInChild();
        // The session ends with the program, however the program ends.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) _exit(static_cast<int>(ExitStatus::Crashed));
        close(report[0]);
        // exit, not _exit: unloading the add-in closes its log file. Objects
        // of this function (the temporary folder among them) stay the
        // program's: exit does not unwind the stack.
        std::exit(runSession(options, addInPath, textures.path(), log, report[1]));
    }
    signals.forwardTo(child);
    close(report[1]);

    const int status = waitForSession(child, options.timeoutSeconds, signals);
    const bool logReported = sessionReportedLog(report[0]);
    close(report[0]);
    if (!logReported) log.reportUnconfirmed(std::cerr);
    if (status == static_cast<int>(ExitStatus::AddInFailed) && log.linesWrittenSince().empty())
        std::cerr << "vlr_host: the add-in logged nothing ("
                  << (log.exists() ? shownPath(log.path().string()) + " is unchanged"
                                   : "there is no " + shownPath(log.path().string()))
                  << "; start-up options are checked before the log starts)\n";
    std::cerr.flush();
    if (signals.received() != 0) {
        std::cerr << "vlr_host: stopped by " << strsignal(signals.received()) << std::endl;
        std::error_code error;
        if (!textures.path().empty()) std::filesystem::remove_all(textures.path(), error);
        signals.endBySignal();
    }
    return status;
}

}  // namespace vlr_host
