// In the session process: which of the add-in's "Log.txt" records this
// process wrote. The add-in opens the file (truncating it) at its first
// error record and writes through that one descriptor, so the descriptor's
// offset moves with this process's records only: the bytes between two of
// its offsets are this process's. Other sessions on the same profile open
// the same file, truncate it and write over those bytes; the watch notes
// every open of the file during the run (inotify) and every other process
// holding it, and whatever it cannot rule out makes the records read back
// "may hold another session's".
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vlr_host {

// Records read back from the log.
struct LoggedRecords {
    std::vector<std::string> lines;
    // Another process may have written over them.
    bool mayHoldOthers = false;
};

class SessionLogWatch {
public:
    explicit SessionLogWatch(std::filesystem::path logPath);
    ~SessionLogWatch();
    SessionLogWatch(const SessionLogWatch&) = delete;
    SessionLogWatch& operator=(const SessionLogWatch&) = delete;

    // Starts watching when the folder was missing at construction (the
    // add-in makes it at start-up); records written before cannot be told
    // from another session's.
    void watchFromNow();

    // Where this process's descriptor of the log stands.
    struct Mark {
        bool open = false;
        dev_t device = 0;
        ino_t inode = 0;
        off_t offset = 0;
    };
    Mark mark() const;
    // The records this process wrote since the mark (from the file's start
    // when it opened the file since); none when it wrote nothing.
    std::optional<LoggedRecords> recordsSince(const Mark& before);

private:
    struct Writer {
        int descriptor = -1;
        Mark mark;
    };
    // The descriptor of this process open on the log for writing, if any.
    std::optional<Writer> writer() const;
    void startWatching();
    // Reads the events so far; notes opens and renames of the log.
    void drainEvents();
    // Whether a process other than this one holds the log's file open.
    bool otherHolder(dev_t device, ino_t inode) const;
    std::string readBack(int descriptor, off_t from, off_t to);

    std::filesystem::path m_path;
    int m_notify = -1;
    bool m_othersSeen = false;
    std::size_t m_opensSeen = 0;
    std::size_t m_opensOwn = 0;
    // The writer descriptors this process was seen with, each one open.
    std::vector<Mark> m_writersSeen;
};

}  // namespace vlr_host
