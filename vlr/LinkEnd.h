// Where a chain of symbolic links ends, for a save that writes through a
// link: the link stays and the file at its end is made or replaced.
#pragma once

#include <boost/filesystem/path.hpp>

namespace vlr {

class LinkEnd {
public:
    // Follows the links from `link` as the system does, at most 40 in a row.
    explicit LinkEnd(const boost::filesystem::path& link);

    // The path the last link names (which need not exist); empty when the
    // chain cannot be followed (a loop, a link that cannot be read).
    const boost::filesystem::path& file() const { return m_file; }
    // True when a save can make or replace the file there: its name is a
    // file's name, and its folder exists and may be written by this process.
    bool writable() const { return m_writable; }

private:
    boost::filesystem::path m_file;
    bool m_writable = false;
};

}  // namespace vlr
