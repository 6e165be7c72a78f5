// The temporary files of the saves in progress, known process-wide, so that
// a signal that ends the process (SIGINT, SIGTERM or SIGHUP) removes them
// first: a save cut short by one leaves its old files as they were and
// nothing beside them, as a failed save does.
//
// While any file is known, those of the three signals whose action is the
// default (the process ends) are handled here: the handler removes the
// known files, puts the default action back and raises the signal again,
// so the process still ends by it. A signal the process ignores or handles
// itself is left to it, and the files to the save, which goes on.
//
// A name becomes known before its file is made, and the renames of a save
// (and the undoing of one) are a step of their own: a signal that comes
// during a Hold waits for its end, so that it never removes a name known
// but not made (which might be another's) and never cuts a pair's renames
// in two. Holds last one system call or a few. A child forked meanwhile has
// only the thread that forked, and only that thread's Holds.
#pragma once

#include <string>

namespace vlrsdk {

class TemporaryFiles {
public:
    // One step that a signal does not cut; Holds nest. A signal already
    // waiting ends the process instead, once no other Hold runs.
    class Hold {
    public:
        Hold() noexcept;
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
    };

    // `name` in the open folder `folder` is removed should the process end
    // by a signal, until forget; the folder stays open until then. Only
    // within a Hold. An id for forget; -1 when too many are known at once
    // (the file is then left to the save alone).
    static int add(int folder, const std::string& name) noexcept;
    // No longer removed; -1 is ignored.
    static void forget(int id) noexcept;
};

}  // namespace vlrsdk
