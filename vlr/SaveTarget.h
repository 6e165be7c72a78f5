// What a save may replace: nothing, a regular file, or a symbolic link to a
// regular file, whose target is replaced while the link stays (as editors
// do). Anything else at the path (a folder, FIFO, device, socket or a link
// that leads nowhere) is refused: renaming over it would destroy it, and
// writing into it could block or reach a device.
#pragma once

#include <string>

#include <boost/filesystem/path.hpp>

namespace vlr {

class SaveTarget {
public:
    explicit SaveTarget(const boost::filesystem::path& path);

    // Empty when a save may replace the path; otherwise what is there, as
    // "a FIFO, not a regular file".
    const std::string& refusal() const { return m_refusal; }
    // The file a save replaces: the path itself or where its links lead.
    const boost::filesystem::path& file() const { return m_file; }

private:
    boost::filesystem::path m_file;
    std::string m_refusal;
};

}  // namespace vlr
