#include "vlr/SaveLock.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>

#include <boost/filesystem/exception.hpp>
#include <boost/system/error_code.hpp>

namespace vlr {

namespace {

constexpr char kSuffix[] = ".lock";
constexpr int kOpenAttempts = 16;

// A file that may be saved may have no bits for its owner, who still saves
// it (the save replaces it through the folder); the lock file keeps the
// owner's read bit then, or every later save would be refused by it.
mode_t ownerMayOpen(mode_t mode)
{
    return (mode & (S_IRUSR | S_IWUSR)) == 0 ? mode | S_IRUSR : mode;
}

}  // namespace

SaveLock::SaveLock(int folder, const std::string& name, const boost::filesystem::path& file)
    : m_target(name), m_name(lockName(name)), m_path(file.parent_path() / m_name)
{
    // Made by one save while another opens it: the loser of the race opens
    // what the winner made.
    for (int attempt = 0; m_fd < 0 && attempt < kOpenAttempts; ++attempt) m_fd = open(folder);
    if (m_fd < 0) refuse("cannot open the lock file", EEXIST);
    struct stat status {};
    if (::fstat(m_fd, &status) != 0) refuse("cannot open the lock file", errno);
    if (!S_ISREG(status.st_mode)) refuse("the lock file is not a regular file", EINVAL);
    lock();
}

SaveLock::~SaveLock()
{
    if (m_fd >= 0) ::close(m_fd);
}

std::string SaveLock::lockName(const std::string& name)
{
    constexpr std::size_t kRoom = NAME_MAX - (sizeof kSuffix - 1);
    if (name.size() <= kRoom) return name + kSuffix;
    // Whole UTF-8 characters: saves of two long names alike up to here
    // merely share a lock.
    std::size_t keep = kRoom;
    while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;
    return name.substr(0, keep) + kSuffix;
}

int SaveLock::open(int folder)
{
    struct stat status {};
    if (::fstatat(folder, m_name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT) refuse("cannot open the lock file", errno);
        return create(folder);
    }
    // Opening a FIFO would block, a device could act on it.
    if (!S_ISREG(status.st_mode)) refuse("the lock file is not a regular file", EINVAL);
    constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = ::openat(folder, m_name.c_str(), O_RDONLY | kFlags);
    // A lock file may be writable only, as the file it was made for.
    if (fd < 0 && errno == EACCES) fd = ::openat(folder, m_name.c_str(), O_WRONLY | kFlags);
    // One of ours without the owner's bits, as earlier saves made them
    // beside such a file: the owner gives it the read bit back.
    const mode_t bits = status.st_mode & 07777;
    if (fd < 0 && errno == EACCES && status.st_uid == ::geteuid() && ownerMayOpen(bits) != bits) {
        if (::fchmodat(folder, m_name.c_str(), ownerMayOpen(bits), AT_SYMLINK_NOFOLLOW) == 0)
            fd = ::openat(folder, m_name.c_str(), O_RDONLY | kFlags);
        else
            errno = EACCES;
    }
    if (fd < 0 && errno != ENOENT) refuse("cannot open the lock file", errno);
    return fd;
}

int SaveLock::create(int folder)
{
    struct stat saved {};
    const bool taking =
        ::fstatat(folder, m_target.c_str(), &saved, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(saved.st_mode);
    const int fd = ::openat(folder, m_name.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                            taking ? 0600 : 0666);
    if (fd < 0) {
        if (errno == EEXIST) return -1;
        refuse("cannot make the lock file", errno);
    }
    if (taking) {
        // As a save takes a file over, the owner first; an empty lock file
        // needs no set-ID or execute bits. The lock works whatever the
        // outcome: whoever may save the file should be able to open it.
        if (::fchown(fd, saved.st_uid, saved.st_gid) != 0 && ::fchown(fd, uid_t(-1), saved.st_gid) != 0) {
            // Not ours to give: the lock file belongs to the saving account.
        }
        if (::fchmod(fd, ownerMayOpen(saved.st_mode & 0666)) != 0) {
            // Private to the saving account, as it was made.
        }
    }
    return fd;
}

void SaveLock::lock() const
{
    // Polled rather than waited for in flock, so that the wait has a bound
    // without a timer signal.
    const auto deadline = std::chrono::steady_clock::now() + kLongestWait;
    auto pause = std::chrono::microseconds(200);
    while (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) refuse("cannot lock the lock file", errno);
        if (std::chrono::steady_clock::now() >= deadline)
            refuse("another save has held the lock file too long", EWOULDBLOCK);
        std::this_thread::sleep_for(pause);
        pause = std::min(2 * pause, std::chrono::microseconds(20000));
    }
}

void SaveLock::refuse(const char* what, int error) const
{
    if (m_fd >= 0) ::close(m_fd);
    throw boost::filesystem::filesystem_error(
        what, m_path, boost::system::error_code(error, boost::system::system_category()));
}

}  // namespace vlr
