#include "FileReplacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "FailureInjector.h"
#include "StatusError.h"
#include "TemporaryFiles.h"
#include "vlrsdk/vlr.h"

namespace vlrsdk {

namespace {

// How much of the target's name a temporary name repeats: enough to tell
// whose it is, short enough that every name the file system takes fits.
constexpr size_t kNamePrefixBytes = 32;
constexpr int kNameAttempts = 16;
constexpr size_t kCopyChunk = size_t(1) << 20;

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

// A short name beside the target that no other writer (thread or process)
// uses: the start of the target's name (whole UTF-8 characters), the
// process and a counter.
std::string temporaryName(const std::string& name)
{
    static std::atomic<unsigned> counter{0};
    size_t keep = std::min(name.size(), kNamePrefixBytes);
    while (keep > 0 && keep < name.size() && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;
    return name.substr(0, keep) + "." + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".tmp";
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

// Gives the new file what the replaced one had: owner and group where the
// process may set them (else the group alone), then the permission bits,
// which a change of owner may have cut. 0, or the errno of the mode change.
int takeOver(int fd, const struct stat& old)
{
    if (::fchown(fd, old.st_uid, old.st_gid) != 0 && ::fchown(fd, uid_t(-1), old.st_gid) != 0) {
        // Not ours to give: the file belongs to the saving account.
    }
    return ::fchmod(fd, old.st_mode & 07777) == 0 ? 0 : errno;
}

}  // namespace

FileReplacement::FileReplacement(const std::string& path) : m_path(path), m_target(path)
{
    if (path.empty()) refuse("empty path");
    struct stat status {};
    const bool exists = ::lstat(path.c_str(), &status) == 0;
    // Nothing there yet is fine; a missing folder shows below.
    if (!exists && errno != ENOENT) refuse(errorText(errno), errno);
    if (exists && S_ISLNK(status.st_mode)) {
        // The link stays; what it leads to is replaced.
        char* resolved = ::realpath(path.c_str(), nullptr);
        if (!resolved) {
            if (errno == ENOENT) refuse("a symbolic link that leads nowhere", ENOENT);
            const int error = errno;
            refuse("a symbolic link that cannot be followed: " + errorText(error), error);
        }
        m_target = resolved;
        std::free(resolved);
        if (::stat(m_target.c_str(), &status) != 0) refuse(errorText(errno), errno);
    }
    // Renaming over a device, FIFO or socket would destroy it.
    if (exists && !S_ISREG(status.st_mode))
        refuse(std::string(kindOf(status.st_mode)) + ", not a regular file");

    const size_t slash = m_target.rfind('/');
    m_name = slash == std::string::npos ? m_target : m_target.substr(slash + 1);
    if (m_name.empty()) refuse(errorText(EISDIR), EISDIR);
    const std::string folder = slash == std::string::npos ? std::string(".")
                               : slash == 0               ? std::string("/")
                                                          : m_target.substr(0, slash);
    m_folder = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (m_folder < 0) refuse(errorText(errno), errno);
}

FileReplacement::~FileReplacement()
{
    removeTemporary();
    removeKept();
    if (m_folder >= 0) ::close(m_folder);
}

void FileReplacement::stage(const void* data, size_t size)
{
    removeTemporary();
    struct stat old {};
    const bool replacing =
        ::fstatat(m_folder, m_name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(old.st_mode);
    // Made private when it takes an old file's bits, so that it is never
    // readable by more than the old one.
    const int fd = createTemporary(replacing ? 0600 : 0666, m_temporary, m_temporaryId);

    int error = replacing ? takeOver(fd, old) : 0;
    // The data must be on disk before the rename makes it the target: a
    // full disk may only show at fsync or close.
    if (error == 0) error = writeAll(fd, static_cast<const unsigned char*>(data), size);
    if (::fsync(fd) != 0 && error == 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error != 0) {
        removeTemporary();
        refuse(errorText(error), error);
    }
}

void FileReplacement::keepOld()
{
    m_keeping = true;
    struct stat old {};
    if (::fstatat(m_folder, m_name.c_str(), &old, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT) return;  // restore removes the new file
        refuse(errorText(errno), errno);
    }
    if (!S_ISREG(old.st_mode)) return;  // the commit refuses it
    // A second name for the old file keeps it at no cost, while the
    // target's own name never goes missing. In a sticky folder a link to
    // another account's file could not be removed again: a copy is ours.
    // Tests refuse the link to see the copy kept instead.
    if (FailureInjector::instance().check("FileReplacement::keepOld") || !mayRemoveLinkTo(old)) {
        copyOld();
        return;
    }
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const int error = linkOld(temporaryName(m_name));
        if (error == 0) return;
        if (error == EEXIST) continue;
        // File systems without hard links (and protected links to another
        // account's file) keep a copy instead.
        if (error == EPERM || error == EOPNOTSUPP || error == EMLINK || error == ENOSYS) {
            copyOld();
            return;
        }
        refuse("the old file cannot be kept: " + errorText(error), error);
    }
    refuse("no free temporary file name beside it", EEXIST);
}

int FileReplacement::linkOld(const std::string& name)
{
    // Known before it exists, and made in the same step (see createTemporary).
    const TemporaryFiles::Hold hold;
    const int id = TemporaryFiles::add(m_folder, name);
    if (::linkat(m_folder, m_name.c_str(), m_folder, name.c_str(), 0) != 0) {
        const int error = errno;
        TemporaryFiles::forget(id);
        return error;
    }
    m_kept = name;
    m_keptId = id;
    return 0;
}

void FileReplacement::copyOld()
{
    const int source = ::openat(m_folder, m_name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (source < 0) {
        const int error = errno;
        refuse("the old file cannot be kept: " + errorText(error), error);
    }
    struct stat old {};
    int fd = -1;
    int error = ::fstat(source, &old) != 0 ? errno : S_ISREG(old.st_mode) ? 0 : EINVAL;
    if (error == 0) {
        try {
            fd = createTemporary(0600, m_kept, m_keptId);
        } catch (...) {
            ::close(source);
            throw;
        }
        error = takeOver(fd, old);
    }
    std::string chunk(error == 0 ? kCopyChunk : 0, '\0');
    while (error == 0) {
        const ssize_t got = ::read(source, chunk.data(), chunk.size());
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            error = got < 0 ? errno : 0;
            break;
        }
        error = writeAll(fd, reinterpret_cast<const unsigned char*>(chunk.data()), size_t(got));
    }
    ::close(source);
    if (fd >= 0) {
        if (::fsync(fd) != 0 && error == 0) error = errno;
        if (::close(fd) != 0 && error == 0) error = errno;
    }
    if (error != 0) {
        removeKept();
        refuse("the old file cannot be kept: " + errorText(error), error);
    }
}

bool FileReplacement::mayRemoveLinkTo(const struct stat& old) const
{
    struct stat folder {};
    if (::fstat(m_folder, &folder) != 0) return false;
    const uid_t self = ::geteuid();
    return (folder.st_mode & S_ISVTX) == 0 || old.st_uid == self || folder.st_uid == self;
}

void FileReplacement::commit()
{
    if (m_temporary.empty()) refuse("nothing written");
    // What took the target's place while the file was written is not
    // renamed over either.
    struct stat status {};
    if (::fstatat(m_folder, m_name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(status.st_mode)) {
        removeTemporary();
        refuse(std::string(kindOf(status.st_mode)) + ", not a regular file");
    }
    // Tests make this rename fail to see a group of files put back.
    if (FailureInjector::instance().check("FileReplacement::commit")) {
        removeTemporary();
        refuse(errorText(EIO), EIO);
    }
    int error = 0;
    {
        // Renamed and no longer a temporary file in one step, for a signal.
        const TemporaryFiles::Hold hold;
        if (::renameat(m_folder, m_temporary.c_str(), m_folder, m_name.c_str()) == 0) {
            TemporaryFiles::forget(m_temporaryId);
            m_temporaryId = -1;
            m_temporary.clear();
            m_committed = true;
            return;
        }
        error = errno;
    }
    removeTemporary();
    refuse(errorText(error), error);
}

void FileReplacement::restore() noexcept
{
    if (!m_committed || !m_keeping) return;
    m_committed = false;
    const TemporaryFiles::Hold hold;
    if (m_kept.empty()) {
        ::unlinkat(m_folder, m_name.c_str(), 0);
    } else if (::renameat(m_folder, m_kept.c_str(), m_folder, m_name.c_str()) == 0) {
        TemporaryFiles::forget(m_keptId);
        m_keptId = -1;
        m_kept.clear();
    }
}

void FileReplacement::write(const std::string& path, const void* data, size_t size)
{
    FileReplacement file(path);
    file.stage(data, size);
    file.commit();
}

int FileReplacement::createTemporary(mode_t mode, std::string& name, int& id)
{
    // Never through an existing name: a leftover of a crashed run, or a link
    // someone put there, is skipped rather than written through.
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const std::string candidate = temporaryName(m_name);
        // Known before it exists, so that a signal finds it whenever it
        // does; and only if it is ours.
        const TemporaryFiles::Hold hold;
        id = TemporaryFiles::add(m_folder, candidate);
        const int fd =
            ::openat(m_folder, candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0) {
            name = candidate;
            return fd;
        }
        const int error = errno;
        TemporaryFiles::forget(id);
        id = -1;
        errno = error;
        if (errno != EEXIST) {
            const int error = errno;
            refuse("no temporary file beside it: " + errorText(error), error);
        }
    }
    refuse("no free temporary file name beside it", EEXIST);
}

void FileReplacement::removeTemporary() noexcept
{
    removeListed(m_temporary, m_temporaryId);
}

void FileReplacement::removeKept() noexcept
{
    removeListed(m_kept, m_keptId);
}

void FileReplacement::removeListed(std::string& name, int& id) noexcept
{
    if (name.empty()) return;
    ::unlinkat(m_folder, name.c_str(), 0);
    TemporaryFiles::forget(id);
    id = -1;
    name.clear();
}

void FileReplacement::refuse(const std::string& reason, int cause) const
{
    throw StatusError(VLR_ERROR_IO_ERROR, ("cannot write \"" + m_path + "\": " + reason).c_str(), cause);
}

}  // namespace vlrsdk
