#include "TemporaryFiles.h"

#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>

namespace vlrsdk {

namespace {

constexpr std::array<int, 3> kSignals{SIGINT, SIGTERM, SIGHUP};
// A save has at most three files at once (a pair and the kept .bin); this
// many lets dozens of threads save together.
constexpr int kSlots = 128;

// What the handler reads: a slot's folder and name are written before its
// state says known, and rewritten only within a Hold, which never runs
// while the handler removes files.
struct Slot {
    enum State : int { Free, Filling, Known };
    std::atomic<int> state{Free};
    // A child forked during a save has copies of the slots, not the files.
    pid_t owner = 0;
    int folder = -1;
    char name[NAME_MAX + 1] = {};
};

static_assert(std::atomic<int>::is_always_lock_free, "read in a signal handler");

Slot g_slots[kSlots];
std::atomic<int> g_holds{0};
// The Holds of this thread that have not ended.
thread_local int t_depth = 0;
// The signal that came during a Hold; 0 for none.
std::atomic<int> g_pending{0};

// Installing and restoring the handler; never taken by the handler. Also
// held across a fork, with what the child takes over from the forking
// thread.
std::mutex g_mutex;
int g_known = 0;
std::array<bool, kSignals.size()> g_installed{};
int g_forkingDepth = 0;
sigset_t g_forkingMask;

// Only async-signal-safe calls from here to the handler's end.
void removeKnownFiles() noexcept
{
    const pid_t self = ::getpid();
    for (Slot& slot : g_slots) {
        if (slot.state.load() == Slot::Known && slot.owner == self) ::unlinkat(slot.folder, slot.name, 0);
    }
}

// The files gone, the process ends by the signal as it would have.
void endBy(int signal) noexcept
{
    removeKnownFiles();
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(signal);
}

extern "C" void onEndingSignal(int signal)
{
    const int saved = errno;
    int none = 0;
    g_pending.compare_exchange_strong(none, signal);
    // During a Hold the Hold that ends last ends the process.
    if (g_holds.load() == 0) endBy(g_pending.load());
    errno = saved;
}

void install()
{
    // The first process of a PID namespace does not end by a signal's
    // default action; a handler would make the signal reach it.
    if (::getpid() == 1) return;
    struct sigaction action {};
    action.sa_handler = onEndingSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : kSignals) sigaddset(&action.sa_mask, signal);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        struct sigaction current {};
        if (::sigaction(kSignals[i], nullptr, &current) != 0) continue;
        if ((current.sa_flags & SA_SIGINFO) != 0 || current.sa_handler != SIG_DFL) continue;
        g_installed[i] = ::sigaction(kSignals[i], &action, nullptr) == 0;
    }
}

void restore()
{
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        if (!g_installed[i]) continue;
        g_installed[i] = false;
        // Unless the process has put its own in place meanwhile.
        struct sigaction current {};
        if (::sigaction(kSignals[i], nullptr, &current) == 0 && (current.sa_flags & SA_SIGINFO) == 0 &&
            current.sa_handler == onEndingSignal)
            ::sigaction(kSignals[i], &action, nullptr);
    }
}

// A child forked while other threads are within Holds has only the forking
// thread: the others' Holds never end there, so a signal would wait for
// ever and so would the child's next Hold. The child starts with the
// forking thread's own Holds and, as the system gives it, no signal
// pending. The three signals stay blocked in the forking thread from here
// to the child's reset, so that none is handled there on the parent's
// count; one sent meanwhile is handled once they are unblocked.
void beforeFork() noexcept
{
    sigset_t ending;
    sigemptyset(&ending);
    for (int signal : kSignals) sigaddset(&ending, signal);
    sigset_t mask;
    ::pthread_sigmask(SIG_BLOCK, &ending, &mask);
    // Not in the handler, so no signal can have cut a thread holding it.
    g_mutex.lock();
    g_forkingMask = mask;
    g_forkingDepth = t_depth;
}

void afterForkInParent() noexcept
{
    const sigset_t mask = g_forkingMask;
    g_mutex.unlock();
    ::pthread_sigmask(SIG_SETMASK, &mask, nullptr);
}

// A child of a threaded process: only atomics, the mutex this thread
// locked before the fork, and the signal mask.
void afterForkInChild() noexcept
{
    g_holds.store(g_forkingDepth);
    g_pending.store(0);
    const sigset_t mask = g_forkingMask;
    g_mutex.unlock();
    ::pthread_sigmask(SIG_SETMASK, &mask, nullptr);
}

const int g_forkHandlers = ::pthread_atfork(beforeFork, afterForkInParent, afterForkInChild);

}  // namespace

TemporaryFiles::Hold::Hold() noexcept
{
    // Within a Hold of its own thread a waiting signal waits for that one:
    // waiting here would wait for ever.
    if (t_depth++ > 0) {
        g_holds.fetch_add(1);
        return;
    }
    for (;;) {
        g_holds.fetch_add(1);
        const int pending = g_pending.load();
        if (pending == 0) return;
        // The process is ending: nothing new is begun. The last Hold to end
        // ends it, which may be this one.
        if (g_holds.fetch_sub(1) == 1) {
            endBy(pending);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
}

TemporaryFiles::Hold::~Hold()
{
    --t_depth;
    if (g_holds.fetch_sub(1) != 1) return;
    const int pending = g_pending.load();
    if (pending != 0) endBy(pending);
}

int TemporaryFiles::add(int folder, const std::string& name) noexcept
{
    if (name.size() > NAME_MAX) return -1;
    for (int id = 0; id < kSlots; ++id) {
        Slot& slot = g_slots[id];
        int free = Slot::Free;
        if (!slot.state.compare_exchange_strong(free, Slot::Filling)) continue;
        slot.owner = ::getpid();
        slot.folder = folder;
        std::memcpy(slot.name, name.c_str(), name.size() + 1);
        {
            std::lock_guard<std::mutex> guard(g_mutex);
            if (g_known++ == 0) install();
        }
        slot.state.store(Slot::Known);
        return id;
    }
    return -1;
}

void TemporaryFiles::forget(int id) noexcept
{
    if (id < 0 || id >= kSlots) return;
    g_slots[id].state.store(Slot::Free);
    std::lock_guard<std::mutex> guard(g_mutex);
    if (--g_known == 0) restore();
}

}  // namespace vlrsdk
