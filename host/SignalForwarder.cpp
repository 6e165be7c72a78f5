#include "SignalForwarder.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>

namespace vlr_host {

namespace {

volatile sig_atomic_t g_child = 0;
volatile sig_atomic_t g_received = 0;

extern "C" void forwardSignal(int signal)
{
    g_received = signal;
    // Never 0 here: kill(0, ...) would signal the whole process group.
    if (g_child > 0) kill(g_child, signal);
}

bool ignored(const struct sigaction& action)
{
    return (action.sa_flags & SA_SIGINFO) == 0 && action.sa_handler == SIG_IGN;
}

}  // namespace

SignalForwarder::SignalForwarder()
{
    struct sigaction action {};
    action.sa_handler = forwardSignal;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        // Ignored by whoever started the program (nohup, a shell's
        // background job): neither caught nor passed on.
        if (sigaction(kSignals[i], nullptr, &m_previous[i]) != 0 || ignored(m_previous[i])) continue;
        m_installed[i] = sigaction(kSignals[i], &action, nullptr) == 0;
    }
}

SignalForwarder::~SignalForwarder()
{
    for (std::size_t i = 0; i < kSignals.size(); ++i)
        if (m_installed[i]) sigaction(kSignals[i], &m_previous[i], nullptr);
    g_child = 0;
}

void SignalForwarder::restoreDefaultsInChild()
{
    g_child = 0;
    g_received = 0;
    // The forwarder's handler, inherited, goes; an inherited SIG_IGN stays,
    // and so spares the session what it spares the program.
    for (int signal : kSignals) {
        struct sigaction current {};
        if (sigaction(signal, nullptr, &current) == 0 && ignored(current)) continue;
        std::signal(signal, SIG_DFL);
    }
}

void SignalForwarder::forwardTo(pid_t child)
{
    g_child = child;
    if (g_received != 0) kill(child, g_received);
}

int SignalForwarder::received() const
{
    return g_received;
}

void SignalForwarder::endBySignal() const
{
    const int signal = g_received;
    std::signal(signal, SIG_DFL);
    raise(signal);
    // Only when the signal is blocked: the shell's convention instead.
    std::_Exit(128 + signal);
}

}  // namespace vlr_host
