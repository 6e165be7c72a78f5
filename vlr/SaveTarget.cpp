/*
 * Sorts out what lies at a save path without following a link at its end. Nothing there or a
 * regular file is accepted as the path itself. A symbolic link is resolved to its canonical
 * target, which must be a regular file, and m_file becomes that target. Anything else leaves a
 * readable reason in m_refusal. Filesystem errors are passed as error_code and turned into that
 * reason, never thrown.
 */
#include "vlr/SaveTarget.h"

#include <boost/filesystem/operations.hpp>
#include <boost/system/error_code.hpp>

namespace vlr {

namespace {

std::string describe(boost::filesystem::file_type type)
{
    switch (type) {
    case boost::filesystem::directory_file: return "a folder, not a regular file";
    case boost::filesystem::fifo_file: return "a FIFO, not a regular file";
    case boost::filesystem::character_file: return "a character device, not a regular file";
    case boost::filesystem::block_file: return "a block device, not a regular file";
    case boost::filesystem::socket_file: return "a socket, not a regular file";
    default: return "not a regular file";
    }
}

}  // namespace

SaveTarget::SaveTarget(const boost::filesystem::path& path) : m_file(path)
{
    boost::system::error_code error;
    // symlink_status reports a link as a link, so a link to a folder is not taken for the folder.
    const boost::filesystem::file_status entry = boost::filesystem::symlink_status(path, error);
    switch (entry.type()) {
    // A missing folder shows when the file is made.
    case boost::filesystem::file_not_found: return;
    case boost::filesystem::regular_file: return;
    // The entry could not be examined, for example for lack of permission; error holds the reason.
    case boost::filesystem::status_error: m_refusal = error.message(); return;
    case boost::filesystem::symlink_file: break;
    default: m_refusal = describe(entry.type()); return;
    }

    // canonical follows every link in a chain and removes dot segments, so a link to a link to a
    // file yields the file's absolute path.
    m_file = boost::filesystem::canonical(path, error);
    if (error) {
        // No such file after resolution means some link in the chain points at nothing.
        m_refusal = error == boost::system::errc::no_such_file_or_directory
                        ? "a symbolic link that leads nowhere"
                        : "a symbolic link that cannot be followed: " + error.message();
        return;
    }
    // The resolved target is checked again, since a link may lead to a folder, device or FIFO.
    const boost::filesystem::file_type type = boost::filesystem::status(m_file, error).type();
    if (type != boost::filesystem::regular_file)
        m_refusal = type == boost::filesystem::status_error ? error.message() : describe(type);
}

}  // namespace vlr
