// The add-in's "Log.txt" in its working directory. The add-in opens (and so
// replaces) the file at its first error record and keeps it open until the
// process ends. The host notes the file's state before the run and shows
// the file after it only when the run changed it. Other sessions on the
// same profile write the same file: the session process reports the
// records it wrote itself (SessionLogWatch), and says when they may hold
// another session's; when it could not report, the program shows the file
// with that caveat.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "SessionLogWatch.h"

namespace vlr_host {

class AddInLog {
public:
    explicit AddInLog(std::filesystem::path workingDirectory);

    const std::filesystem::path& path() const { return m_path; }
    // Whether a file stands at the path now.
    bool exists() const { return state().exists; }
    // What stands at the path when it is a FIFO, a device or a socket, or a
    // link to one ("a FIFO", "a link to a character device", ...): the
    // add-in would block on it for ever or write its records into it.
    std::optional<std::string> specialFile() const;
    // Why the add-in could not write the file, if it could not.
    std::optional<std::string> unwritable() const;
    // In the session process: what the run did to the file, from the
    // records the session wrote (none: it wrote none).
    void report(std::ostream& out, const std::optional<LoggedRecords>& own) const;
    // In the program, when the session could not report.
    void reportUnconfirmed(std::ostream& out) const;
    // The file's lines when this run changed it; empty otherwise.
    std::vector<std::string> linesWrittenSince() const;

private:
    struct State {
        bool exists = false;
        std::filesystem::file_time_type modified{};
        std::uintmax_t size = 0;
    };
    State state() const;

    std::filesystem::path m_path;
    State m_before;
};

}  // namespace vlr_host
