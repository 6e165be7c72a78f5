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
// The temporary file is made afresh (never through a name that exists) with
// a short name, and it is made and renamed relative to the target's open
// folder: every name and path the file system takes can be saved. A replaced
// file keeps its permission bits, and its owner and group where the process
// may set them; a new one gets the default (0666 less the umask).
//
// Files that belong together (a .gltf and its .bin) are each staged first
// and renamed only once all are written; keepOld and restore undo a rename
// when a later one of the group fails.
//
// A signal that ends the process during a save removes its temporary files
// and kept old file first (see TemporaryFiles); the renames of a group are
// made within one TemporaryFiles::Hold so that a signal never parts them.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <string>

namespace vlrsdk {

class FileReplacement {
public:
    // Finds the file that a save to path replaces. Throws
    // StatusError(VLR_ERROR_IO_ERROR) naming the path and what is there
    // when it may not be replaced.
    explicit FileReplacement(const std::string& path);
    // Removes a temporary file that was not renamed and a kept old file.
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // The file that is replaced: path itself, or where its links lead.
    const std::string& target() const { return m_target; }

    // Writes the whole content to a new temporary file beside the target;
    // throws StatusError(VLR_ERROR_IO_ERROR) with the reason.
    void stage(const void* data, size_t size);
    // Keeps the target's present file under a temporary name until this
    // object ends, for restore; throws StatusError(VLR_ERROR_IO_ERROR).
    void keepOld();
    // Renames the staged file over the target, which is checked again;
    // throws StatusError(VLR_ERROR_IO_ERROR) with the reason.
    void commit();
    // Undoes a commit after keepOld: the kept file goes back in place, or
    // the new file is removed when there was none before.
    void restore() noexcept;

    // One file staged and committed.
    static void write(const std::string& path, const void* data, size_t size);

private:
    // A new file of the mode under a fresh temporary name; its name is
    // stored in `name`, its TemporaryFiles id in `id`.
    int createTemporary(mode_t mode, std::string& name, int& id);
    // A second link to the old file as `name`; 0 or the errno.
    int linkOld(const std::string& name);
    void copyOld();
    // False where a second link to the old file could not be removed again.
    bool mayRemoveLinkTo(const struct stat& old) const;
    void removeTemporary() noexcept;
    void removeKept() noexcept;
    // Removes the file `name` in the folder and drops it from TemporaryFiles.
    void removeListed(std::string& name, int& id) noexcept;
    [[noreturn]] void refuse(const std::string& reason, int cause = 0) const;

    std::string m_path;
    std::string m_target;
    int m_folder = -1;        // the target's folder; the names below are in it
    std::string m_name;       // the target's
    std::string m_temporary;  // empty: none staged or already renamed
    int m_temporaryId = -1;   // its TemporaryFiles id
    std::string m_kept;       // the old file kept for restore; empty: none
    int m_keptId = -1;
    bool m_keeping = false;  // keepOld ran
    bool m_committed = false;
};

}  // namespace vlrsdk
