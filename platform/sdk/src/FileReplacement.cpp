#include "FileReplacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "StatusError.h"
#include "vlrsdk/vlr.h"

namespace vlrsdk {

namespace {

[[noreturn]] void refuse(const std::string& path, const std::string& reason)
{
    throw StatusError(VLR_ERROR_IO_ERROR, ("cannot write \"" + path + "\": " + reason).c_str());
}

std::string errorText(int error)
{
    // strerror is not safe on the render threads; the category's text is.
    return std::generic_category().message(error);
}

const char* kindOf(mode_t mode)
{
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISLNK(mode)) return "a symbolic link";
    return "something else";
}

// A name beside the target that no other writer (thread or process) uses.
std::string temporaryName(const std::string& target)
{
    static std::atomic<unsigned> counter{0};
    return target + "." + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".tmp";
}

// 0, or the errno of the write that failed.
int writeAll(int fd, const unsigned char* data, size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        data += written;
        size -= size_t(written);
    }
    return 0;
}

}  // namespace

FileReplacement::FileReplacement(const std::string& path) : m_path(path), m_target(path)
{
    if (path.empty()) refuse(path, "empty path");
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) {
        // Nothing there yet; a missing folder shows when the file is made.
        if (errno == ENOENT) return;
        refuse(path, errorText(errno));
    }
    if (S_ISLNK(status.st_mode)) {
        // The link stays; what it leads to is replaced.
        char* resolved = ::realpath(path.c_str(), nullptr);
        if (!resolved) {
            if (errno == ENOENT) refuse(path, "a symbolic link that leads nowhere");
            refuse(path, "a symbolic link that cannot be followed: " + errorText(errno));
        }
        m_target = resolved;
        std::free(resolved);
        if (::stat(m_target.c_str(), &status) != 0) refuse(path, errorText(errno));
    }
    // Renaming over a device, FIFO or socket would destroy it.
    if (!S_ISREG(status.st_mode)) refuse(path, std::string(kindOf(status.st_mode)) + ", not a regular file");
}

FileReplacement::~FileReplacement()
{
    removeTemporary();
}

void FileReplacement::stage(const void* data, size_t size)
{
    removeTemporary();
    int fd = -1;
    std::string temporary;
    // A name taken by a leftover of a crashed run is skipped, not reused.
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temporary = temporaryName(m_target);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) refuse(m_path, "no temporary file beside it: " + errorText(errno));
    }
    if (fd < 0) refuse(m_path, "no free temporary file name beside it");
    m_temporary = temporary;

    // The data must be on disk before the rename makes it the target: a
    // full disk may only show at fsync or close.
    int error = writeAll(fd, static_cast<const unsigned char*>(data), size);
    if (::fsync(fd) != 0 && error == 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error != 0) {
        removeTemporary();
        refuse(m_path, errorText(error));
    }
}

void FileReplacement::commit()
{
    if (m_temporary.empty()) refuse(m_path, "nothing written");
    // What took the target's place while the file was written is not
    // renamed over either.
    struct stat status {};
    if (::lstat(m_target.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
        removeTemporary();
        refuse(m_path, std::string(kindOf(status.st_mode)) + ", not a regular file");
    }
    if (::rename(m_temporary.c_str(), m_target.c_str()) != 0) {
        const int error = errno;
        removeTemporary();
        refuse(m_path, errorText(error));
    }
    m_temporary.clear();
}

void FileReplacement::write(const std::string& path, const void* data, size_t size)
{
    FileReplacement file(path);
    file.stage(data, size);
    file.commit();
}

void FileReplacement::removeTemporary() noexcept
{
    if (m_temporary.empty()) return;
    ::unlink(m_temporary.c_str());
    m_temporary.clear();
}

}  // namespace vlrsdk
