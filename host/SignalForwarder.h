// The signals that ask the program to end (SIGINT, SIGTERM, SIGHUP), passed
// on to the session process, so that no session renders on without its
// program. The program then ends by the same signal, as a shell expects.
// A signal the program was started with ignored (nohup, a script's
// background job) stays ignored, in the program and in its session.
#pragma once

#include <sys/types.h>

#include <array>
#include <csignal>

namespace vlr_host {

class SignalForwarder {
public:
    // Installed before the session process starts: a signal that comes
    // before it exists is passed on once it does.
    SignalForwarder();
    ~SignalForwarder();
    SignalForwarder(const SignalForwarder&) = delete;
    SignalForwarder& operator=(const SignalForwarder&) = delete;

    // In the session process: the signals' default actions again, but for
    // those the program inherited as ignored.
    static void restoreDefaultsInChild();

    void forwardTo(pid_t child);
    // The last signal received, 0 for none.
    int received() const;
    // Ends the process by the signal received.
    [[noreturn]] void endBySignal() const;

private:
    static constexpr std::array<int, 3> kSignals{SIGINT, SIGTERM, SIGHUP};
    std::array<struct sigaction, 3> m_previous{};
    std::array<bool, 3> m_installed{};
};

}  // namespace vlr_host
