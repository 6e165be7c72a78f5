/*
 * Reads a whole file through a single descriptor. It opens without blocking, then checks kind and
 * size with fstat on that same descriptor, reads exactly that many bytes and probes for one more.
 * A file that shrank or grew meanwhile is refused as Failed, so callers get either every byte the
 * size promised or an UnreadableFile. FileDescriptor closes the descriptor on every path out,
 * thrown or returned.
 */
#include "platform_files/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform_files/UnreadableFile.h"

namespace platform_files {

namespace {

using Reason = UnreadableFile::Reason;

// Not copyable, so no second copy closes the same descriptor.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor()
    {
        if (m_fd >= 0) close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return m_fd; }

private:
    int m_fd;
};

// 1048576 gives "1 MiB", 1000 gives "1000 bytes".
std::string sizeText(std::uintmax_t bytes)
{
    return bytes % kMebibyte == 0 ? std::to_string(bytes / kMebibyte) + " MiB"
                                  : std::to_string(bytes) + " bytes";
}

UnreadableFile systemFailure(int error)
{
    return UnreadableFile(Reason::Failed, std::strerror(error));
}

}  // namespace

std::vector<unsigned char> readRegularFile(const std::filesystem::path& path, std::uintmax_t largest)
{
    // Opening a pipe without O_NONBLOCK waits for a writer; the open must
    // not block before the file's kind is known.
    const FileDescriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0) {
        // ENOTDIR means a folder in the path is not one, which also counts as missing.
        if (errno == ENOENT || errno == ENOTDIR) throw UnreadableFile(Reason::Missing, "no such file");
        throw systemFailure(errno);
    }
    struct stat status {};
    // fstat on the open descriptor checks the very file that is read, not whatever the path names
    // later.
    if (fstat(file.get(), &status) != 0) throw systemFailure(errno);
    if (!S_ISREG(status.st_mode)) throw UnreadableFile(Reason::NotRegular, "not a regular file");
    if (static_cast<std::uintmax_t>(status.st_size) > largest)
        throw UnreadableFile(Reason::TooLarge, "larger than " + sizeText(largest));

    std::vector<unsigned char> bytes(static_cast<std::size_t>(status.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = read(file.get(), bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw systemFailure(errno);
        // An early end means the file shrank; the check below reports it.
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    char more = 0;
    ssize_t beyond = 0;
    do {
        beyond = read(file.get(), &more, 1);
    } while (beyond < 0 && errno == EINTR);
    // One byte beyond the reported size means the file grew.
    if (done != bytes.size() || beyond != 0)
        throw UnreadableFile(Reason::Failed, "changed while it was read");
    return bytes;
}

}  // namespace platform_files
