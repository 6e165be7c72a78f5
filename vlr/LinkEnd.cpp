#include "vlr/LinkEnd.h"

#include <boost/filesystem/operations.hpp>
#include <boost/system/error_code.hpp>

#include <fcntl.h>
#include <unistd.h>

namespace vlr {

namespace {

// The system's own bound on links followed in a row (ELOOP beyond it).
constexpr int kMostLinks = 40;

boost::filesystem::path followLinks(boost::filesystem::path path)
{
    for (int followed = 0; followed <= kMostLinks; ++followed) {
        boost::system::error_code error;
        if (!boost::filesystem::is_symlink(boost::filesystem::symlink_status(path, error))) return path;
        const boost::filesystem::path next = boost::filesystem::read_symlink(path, error);
        if (error || next.empty()) return {};
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    return {};
}

bool canMakeFile(const boost::filesystem::path& file)
{
    const boost::filesystem::path name = file.filename();
    if (name.empty() || name == "." || name == "..") return false;
    const boost::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    boost::system::error_code error;
    // As the save itself would be judged: with this process's effective ids.
    return boost::filesystem::is_directory(folder, error) &&
           ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

}  // namespace

LinkEnd::LinkEnd(const boost::filesystem::path& link) : m_file(followLinks(link))
{
    m_writable = !m_file.empty() && canMakeFile(m_file);
}

}  // namespace vlr
