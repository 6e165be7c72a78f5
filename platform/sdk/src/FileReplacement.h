// Writes a file so that it appears whole or not at all: the bytes go to a
// temporary file in the target's folder, every write and the close are
// checked, and only then is it renamed over the target. A full disk or an
// unwritable folder leaves an existing target as it was and no temporary
// file behind.
#pragma once

#include <cstddef>
#include <string>

namespace vlrsdk {

class FileReplacement {
public:
    // False when any step failed.
    static bool write(const std::string& path, const void* data, size_t size);
};

}  // namespace vlrsdk
