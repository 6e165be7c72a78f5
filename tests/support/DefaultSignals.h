// For a child a test forks: every signal at its default action and none
// blocked, whatever the test program was started with (nohup ignores
// SIGHUP, a script's background job SIGINT), so that a test of what a
// signal does sees the signal do it. Only the signals a test names are
// ignored, as a program started under those conditions would find them.
#pragma once

#include <signal.h>

#include <span>

namespace test_support {

// Async-signal-safe: for the child of a threaded test program after fork.
// The mask is cleared last, so that a parent may hold every signal across
// the fork and have none handled before the child's signals are set up.
// The handlers of the test program's own (a sanitizer's among them) are
// left to it, and exec resets them.
inline void restoreDefaultSignals(std::span<const int> ignored = {})
{
    struct sigaction fallback {};
    sigemptyset(&fallback.sa_mask);
    fallback.sa_handler = SIG_DFL;
    for (int signal = 1; signal < NSIG; ++signal) {
        struct sigaction current {};
        if (sigaction(signal, nullptr, &current) == 0 && (current.sa_flags & SA_SIGINFO) == 0 &&
            current.sa_handler == SIG_IGN)
            sigaction(signal, &fallback, nullptr);
    }
    struct sigaction ignore = fallback;
    ignore.sa_handler = SIG_IGN;
    for (int signal : ignored) sigaction(signal, &ignore, nullptr);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
}

}  // namespace test_support
