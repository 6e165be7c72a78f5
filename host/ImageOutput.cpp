/*
 * Checks the batch image's save path before rendering. checkFolder follows a link at the path,
 * then stats the folder the file would land in and tests its access, throwing HostError with
 * BadInput and the cause. checkNotInput compares the output with an input file by device and
 * inode. The two checks share only the stored path and can run in either order.
 */
#include "ImageOutput.h"

#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "HostError.h"

namespace vlr_host {

ImageOutput::ImageOutput(std::filesystem::path path) : m_path(std::move(path))
{
}

void ImageOutput::checkFolder() const
{
    // A save through a link replaces the file it leads to, beside that file.
    // A link that leads nowhere is the save's to refuse.
    std::filesystem::path target = m_path;
    std::error_code error;
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(m_path, error))) {
        const std::filesystem::path resolved = std::filesystem::canonical(m_path, error);
        // If canonical fails, the link's own path stays the target, so the folder holding the link
        // is the one checked.
        if (!error) target = resolved;
    }
    std::filesystem::path folder = target.parent_path();
    // A bare file name such as "out.png" has an empty parent, which stat would reject, so the
    // working folder is checked instead.
    if (folder.empty()) folder = ".";
    const std::string cannotSave =
        "cannot save the image " + m_path.string() + ": its folder " + folder.string();
    struct stat status {};
    if (stat(folder.c_str(), &status) != 0)
        throw HostError(
            ExitStatus::BadInput,
            cannotSave + (errno == ENOENT ? " does not exist" : std::string(": ") + strerror(errno)));
    if (!S_ISDIR(status.st_mode)) throw HostError(ExitStatus::BadInput, cannotSave + " is not a folder");
    // Creating a file in a folder needs both write and search permission, so both are tested.
    if (access(folder.c_str(), W_OK | X_OK) != 0)
        throw HostError(ExitStatus::BadInput, cannotSave + " cannot be written (" + strerror(errno) + ")");
}

void ImageOutput::checkNotInput(const std::string& what, const std::filesystem::path& input) const
{
    struct stat output {};
    struct stat read {};
    // A missing output or input means there is no clash to report, so either stat failing returns
    // without throwing.
    if (stat(m_path.c_str(), &output) != 0 || stat(input.c_str(), &read) != 0) return;
    if (output.st_dev == read.st_dev && output.st_ino == read.st_ino)
        throw HostError(ExitStatus::BadInput, "the image " + m_path.string() + " would replace " + what +
                                                  " " + input.string() + ", which this run reads");
}

}  // namespace vlr_host
