// Writes a file so that it appears whole or not at all: the bytes go to a
// temporary file beside the target, every write, the fsync and the close are
// checked, and only then is it renamed over the target. A full disk or an
// unwritable folder leaves an existing target as it was and no temporary
// file behind.
//
// Only nothing or a regular file is replaced: a folder, FIFO, device or
// socket at the path is refused, never renamed over. A symbolic link keeps
// its place and the file it leads to is replaced (the temporary file lies
// beside that file); a link that leads nowhere is refused.
//
// Files that belong together (a .gltf and its .bin) are each staged first
// and renamed only once all are written.
#pragma once

#include <cstddef>
#include <string>

namespace vlrsdk {

class FileReplacement {
public:
    // Finds the file that a save to path replaces. Throws
    // StatusError(VLR_ERROR_IO_ERROR) naming the path and what is there
    // when it may not be replaced.
    explicit FileReplacement(const std::string& path);
    // Removes a temporary file that was not renamed.
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // The file that is replaced: path itself, or where its links lead.
    const std::string& target() const { return m_target; }

    // Writes the whole content to a new temporary file beside the target;
    // throws StatusError(VLR_ERROR_IO_ERROR) with the reason.
    void stage(const void* data, size_t size);
    // Renames the staged file over the target, which is checked again;
    // throws StatusError(VLR_ERROR_IO_ERROR) with the reason.
    void commit();

    // One file staged and committed.
    static void write(const std::string& path, const void* data, size_t size);

private:
    void removeTemporary() noexcept;

    std::string m_path;
    std::string m_target;
    std::string m_temporary;  // empty: none staged or already renamed
};

}  // namespace vlrsdk
