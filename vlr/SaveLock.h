// An advisory lock (flock) on a lock file beside a file that saves replace,
// so that saves from several processes, such as sessions on one profile,
// take turns: from reading the old file's mode to the rename, one at a time.
//
// The lock file is "<name>.lock" (the name cut short where that would be
// too long). It is never replaced or removed, as a lock file that went
// while another save held it would let two saves in at once: it stays
// beside the file, empty. A new one is made as a save makes a file: with
// the saved file's owner, group and read/write bits where that file exists
// and the process may give them, else with the default mode (0666 less the
// umask). Its owner can always open it: where the file has no bits for its
// owner, the lock file keeps the owner's read bit, and one of ours found
// without it gets it back.
#pragma once

#include <sys/stat.h>

#include <chrono>
#include <string>

#include <boost/filesystem/path.hpp>

namespace vlr {

class SaveLock {
public:
    // How long a save waits for another one: a save holds the lock for one
    // small write and its fsync; a process stopped while it holds the lock
    // must not hold every other session's save for ever.
    static constexpr std::chrono::seconds kLongestWait{10};

    // Locks the lock file of `name` in the open folder `folder`; `file` is
    // its path, for messages. Throws boost::filesystem::filesystem_error
    // naming the lock file when it cannot be made, opened or locked in time,
    // or is not a regular file.
    SaveLock(int folder, const std::string& name, const boost::filesystem::path& file);
    // Closing the file releases the lock.
    ~SaveLock();
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;

    // The lock file's name beside `name`.
    static std::string lockName(const std::string& name);

private:
    // The lock file, made or opened; -1 when another save made it meanwhile
    // and it is to be opened again.
    int open(int folder);
    int create(int folder);
    void lock() const;
    [[noreturn]] void refuse(const char* what, int error) const;

    std::string m_target;  // the saved file's name
    std::string m_name;    // the lock file's
    boost::filesystem::path m_path;
    int m_fd = -1;
};

}  // namespace vlr
