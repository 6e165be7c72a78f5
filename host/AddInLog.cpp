/*
 * Tracks whether the add-in's Log.txt changed during a run and prints what it holds. The
 * constructor records the file's state before the run; linesWrittenSince compares that state with
 * the current one and reads the file only when they differ. report prints the session's own
 * records, or a notice that another session wrote the file; reportUnconfirmed prints the changed
 * file with a caveat. specialFile and unwritable inspect the path beforehand without touching the
 * file.
 */
#include "AddInLog.h"

#include <unistd.h>

#include <sstream>

#include "HostError.h"
#include "HostLimits.h"
#include "QuotedWord.h"
#include "RegularFile.h"

namespace vlr_host {

namespace {

// Lines shown at most; the rest are counted.
constexpr std::size_t kShownLines = 200;

// Prints at most kShownLines lines, each cut by shortened to kShownLineCharacters, then counts the
// rest: 250 lines show 200 and end with "(50 more lines)".
void printLines(std::ostream& out, const std::vector<std::string>& lines)
{
    // Records quote model names and paths: each line is shown whole, its
    // control characters and bytes that are not UTF-8 escaped.
    for (std::size_t i = 0; i < lines.size() && i < kShownLines; ++i)
        out << "  " << shortened(lines[i], kShownLineCharacters) << "\n";
    if (lines.size() > kShownLines) out << "  (" << lines.size() - kShownLines << " more lines)\n";
}

}  // namespace

// m_path is declared before m_before, so it is built first and state() reads the right path. The
// before-state is taken here, so the object must exist before the run starts.
AddInLog::AddInLog(std::filesystem::path workingDirectory)
    : m_path(std::move(workingDirectory) / "Log.txt"), m_before(state())
{
}

AddInLog::State AddInLog::state() const
{
    State result;
    // The error_code overloads never throw: a missing or unreadable path reads as exists = false.
    std::error_code error;
    result.exists = std::filesystem::is_regular_file(m_path, error);
    if (!result.exists) return result;
    result.modified = std::filesystem::last_write_time(m_path, error);
    result.size = std::filesystem::file_size(m_path, error);
    return result;
}

std::optional<std::string> AddInLog::specialFile() const
{
    std::error_code error;
    // status follows links, so a link to a FIFO reports the FIFO's type; symlink_status below then
    // tells whether the path itself was the link.
    const std::filesystem::file_status status = std::filesystem::status(m_path, error);
    std::string kind;
    switch (status.type()) {
    case std::filesystem::file_type::fifo: kind = "a FIFO"; break;
    case std::filesystem::file_type::character: kind = "a character device"; break;
    case std::filesystem::file_type::block: kind = "a block device"; break;
    case std::filesystem::file_type::socket: kind = "a socket"; break;
    default: return std::nullopt;
    }
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(m_path, error)))
        return "a link to " + kind;
    return kind;
}

std::optional<std::string> AddInLog::unwritable() const
{
    std::error_code error;
    // symlink_status makes a dangling link count as existing; status then follows it, finds no
    // regular file and refuses it.
    const auto status = std::filesystem::symlink_status(m_path, error);
    if (std::filesystem::exists(status)) {
        if (!std::filesystem::is_regular_file(std::filesystem::status(m_path, error)))
            return std::string("it is not a regular file");
        if (access(m_path.c_str(), W_OK) != 0) return std::string("it cannot be written");
        return std::nullopt;
    }
    // The add-in makes its working directory when it is missing.
    const std::filesystem::path folder = m_path.parent_path();
    // A missing folder passes, since the add-in creates it. An existing one needs write and search
    // permission before an entry can be made in it.
    if (std::filesystem::is_directory(folder, error) && access(folder.c_str(), W_OK | X_OK) != 0)
        return std::string("its folder cannot be written");
    return std::nullopt;
}

std::vector<std::string> AddInLog::linesWrittenSince() const
{
    const State now = state();
    // Changed means the file appeared, or its modification time or size differs from the
    // before-state. A file absent both times counts as unchanged.
    const bool written =
        now.exists && (!m_before.exists || now.modified != m_before.modified || now.size != m_before.size);
    std::vector<std::string> lines;
    if (!written) return lines;
    std::vector<unsigned char> bytes;
    try {
        // Reading is capped at 16 MiB. A refusal becomes a single line, so callers still see the
        // file as changed and say why it is not shown.
        bytes = readRegularFile(m_path, 16 * kMebibyte);
    } catch (const HostError& e) {
        lines.push_back(std::string("(cannot be shown: ") + e.what() + ")");
        return lines;
    }
    std::istringstream text(std::string(bytes.begin(), bytes.end()));
    for (std::string line; std::getline(text, line);) {
        // The add-in writes its file in text mode with CR LF line ends.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

void AddInLog::report(std::ostream& out, const std::optional<LoggedRecords>& own) const
{
    if (!own) {
        // With no records of its own, any change to the file came from another session.
        if (linesWrittenSince().empty()) return;
        out << "vlr_host: " << shownPath(m_path.string())
            << " changed during the run, but this run's session did not write it: another session "
               "on the same profile did\n";
        return;
    }
    // mayHoldOthers only chooses the heading; the lines printed are the session's own records
    // either way.
    if (own->mayHoldOthers)
        out << "vlr_host: the add-in logged errors (" << shownPath(m_path.string())
            << "); another session on the same profile may have written the file too, so these lines "
               "may hold its records:\n";
    else
        out << "vlr_host: the add-in logged (" << shownPath(m_path.string()) << "):\n";
    printLines(out, own->lines);
}

void AddInLog::reportUnconfirmed(std::ostream& out) const
{
    // Prints nothing when the run left the file unchanged.
    const std::vector<std::string> lines = linesWrittenSince();
    if (lines.empty()) return;
    out << "vlr_host: " << shownPath(m_path.string())
        << " changed during the run; it may also hold other sessions' records:\n";
    printLines(out, lines);
}

}  // namespace vlr_host
