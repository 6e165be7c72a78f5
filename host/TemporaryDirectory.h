// A private folder below TMPDIR (else /tmp) for the files of one run,
// removed with its content when this object ends. The program makes it
// before it starts the session process and removes it after the session
// has ended, whatever the session's fate.
#pragma once

#include <filesystem>
#include <string>

namespace vlr_host {

class TemporaryDirectory {
public:
    // stem: the start of the folder's name. When no folder can be made the
    // path is empty.
    explicit TemporaryDirectory(const std::string& stem);
    ~TemporaryDirectory();
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

}  // namespace vlr_host
