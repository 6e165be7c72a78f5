#include "SessionLogWatch.h"

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

namespace vlr_host {

namespace {

// Bytes read back at most: the last ones.
constexpr off_t kLargestReadBack = 16 << 20;

struct DescriptorInfo {
    off_t position = 0;
    int flags = 0;
};

std::optional<DescriptorInfo> descriptorInfo(int descriptor)
{
    std::ifstream info("/proc/self/fdinfo/" + std::to_string(descriptor));
    DescriptorInfo result;
    bool position = false, flags = false;
    for (std::string line; std::getline(info, line);) {
        std::istringstream fields(line);
        std::string key;
        fields >> key;
        if (key == "pos:") position = static_cast<bool>(fields >> result.position);
        if (key == "flags:") flags = static_cast<bool>(fields >> std::oct >> result.flags);
    }
    if (!position || !flags) return std::nullopt;
    return result;
}

bool isNumber(const std::string& text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// The names in a folder of /proc, whose entries come and go as processes
// and descriptors do: an error ends the list instead of throwing.
std::vector<std::filesystem::path> entriesOf(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> entries;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error))
        entries.push_back(entry->path());
    return entries;
}

}  // namespace

SessionLogWatch::SessionLogWatch(std::filesystem::path logPath) : m_path(std::move(logPath))
{
    startWatching();
    struct stat file {};
    // A session that already holds the file may write it at any time.
    if (stat(m_path.c_str(), &file) == 0 && otherHolder(file.st_dev, file.st_ino)) m_othersSeen = true;
}

SessionLogWatch::~SessionLogWatch()
{
    if (m_notify >= 0) close(m_notify);
}

void SessionLogWatch::startWatching()
{
    m_notify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_notify < 0) return;
    constexpr std::uint32_t events =
        IN_OPEN | IN_CLOSE_WRITE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ONLYDIR;
    if (inotify_add_watch(m_notify, m_path.parent_path().c_str(), events) < 0) {
        close(m_notify);
        m_notify = -1;
    }
}

void SessionLogWatch::watchFromNow()
{
    if (m_notify >= 0) return;
    startWatching();
    // Opens before now went unseen: only a log this process has not
    // written yet is known to be its own from here on.
    if (m_notify < 0 || writer()) m_othersSeen = true;
}

void SessionLogWatch::drainEvents()
{
    if (m_notify < 0) {
        m_othersSeen = true;
        return;
    }
    const std::string name = m_path.filename().string();
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t length = read(m_notify, buffer, sizeof buffer);
        if (length <= 0) break;
        for (ssize_t at = 0; at < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            // A full queue lost events: anything may have happened.
            if (event->mask & IN_Q_OVERFLOW) m_othersSeen = true;
            if (event->len == 0 || std::strcmp(event->name, name.c_str()) != 0) continue;
            if (event->mask & IN_OPEN) ++m_opensSeen;
            // The add-in keeps its file open until the process ends and
            // never moves it: these are another process's doing.
            if (event->mask & (IN_CLOSE_WRITE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO)) m_othersSeen = true;
        }
    }
}

std::optional<SessionLogWatch::Writer> SessionLogWatch::writer() const
{
    const auto writerAt = [](int descriptor) -> std::optional<Writer> {
        const std::optional<DescriptorInfo> info = descriptorInfo(descriptor);
        if (!info || (info->flags & O_ACCMODE) == O_RDONLY) return std::nullopt;
        struct stat file {};
        if (fstat(descriptor, &file) != 0) return std::nullopt;
        return Writer{descriptor, Mark{true, file.st_dev, file.st_ino, info->position}};
    };
    std::error_code error;
    const std::filesystem::path wanted = std::filesystem::weakly_canonical(m_path, error);
    if (error) return std::nullopt;
    for (const std::filesystem::path& entry : entriesOf("/proc/self/fd")) {
        const std::string name = entry.filename().string();
        if (!isNumber(name)) continue;
        std::error_code linkError;
        if (std::filesystem::read_symlink(entry, linkError) != wanted) continue;
        if (auto found = writerAt(std::stoi(name))) return found;
    }
    return std::nullopt;
}

SessionLogWatch::Mark SessionLogWatch::mark() const
{
    const std::optional<Writer> current = writer();
    return current ? current->mark : Mark{};
}

bool SessionLogWatch::otherHolder(dev_t device, ino_t inode) const
{
    const std::string self = std::to_string(getpid());
    for (const std::filesystem::path& process : entriesOf("/proc")) {
        const std::string pid = process.filename().string();
        if (!isNumber(pid) || pid == self) continue;
        // Other users' processes cannot be looked into; they cannot write
        // a profile's files without its owner's leave either.
        for (const std::filesystem::path& entry : entriesOf(process / "fd")) {
            struct stat file {};
            if (stat(entry.c_str(), &file) == 0 && file.st_dev == device && file.st_ino == inode) return true;
        }
    }
    return false;
}

std::string SessionLogWatch::readBack(int descriptor, off_t from, off_t to)
{
    std::string bytes;
    // Opened through this process's descriptor: the same file, wherever its
    // name now leads. The open is this process's own, not another's.
    drainEvents();
    const int reading = open(("/proc/self/fd/" + std::to_string(descriptor)).c_str(), O_RDONLY | O_CLOEXEC);
    if (reading < 0) return bytes;
    ++m_opensOwn;
    bytes.resize(static_cast<std::size_t>(to - from));
    const ssize_t got = pread(reading, bytes.data(), bytes.size(), from);
    bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    close(reading);
    drainEvents();
    return bytes;
}

std::optional<LoggedRecords> SessionLogWatch::recordsSince(const Mark& before)
{
    drainEvents();
    const std::optional<Writer> current = writer();
    if (!current) return std::nullopt;
    const Mark& now = current->mark;
    const bool sameFile = before.open && before.device == now.device && before.inode == now.inode;
    if (sameFile && now.offset <= before.offset) return std::nullopt;
    const auto seen = std::find_if(m_writersSeen.begin(), m_writersSeen.end(), [&](const Mark& writer) {
        return writer.device == now.device && writer.inode == now.inode;
    });
    // The add-in's own open of the file, one per file it writes.
    if (seen == m_writersSeen.end()) m_writersSeen.push_back(now);

    const off_t from = std::max(sameFile ? before.offset : off_t{0}, now.offset - kLargestReadBack);
    const std::string bytes = readBack(current->descriptor, from, now.offset);
    LoggedRecords records;
    struct stat file {};
    records.mayHoldOthers = m_othersSeen || m_opensSeen > m_writersSeen.size() + m_opensOwn ||
                            fstat(current->descriptor, &file) != 0 || file.st_size != now.offset ||
                            static_cast<off_t>(bytes.size()) != now.offset - from ||
                            otherHolder(now.device, now.inode);
    std::istringstream text(bytes);
    for (std::string line; std::getline(text, line);) {
        // The add-in writes its file in text mode with CR LF line ends.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A hole: another session truncated the file after this one wrote.
        if (line.find('\0') != std::string::npos) {
            records.mayHoldOthers = true;
            line.erase(std::remove(line.begin(), line.end(), '\0'), line.end());
        }
        if (!line.empty()) records.lines.push_back(line);
    }
    return records;
}

}  // namespace vlr_host
