// The add-in's "Log.txt" in its working directory. The add-in writes it only
// when it logs an error (and then replaces the previous run's file), so the
// host notes the file's state before the run and reads it only when the run
// changed it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace vlr_host {

class AddInLog {
public:
    explicit AddInLog(std::filesystem::path workingDirectory);

    const std::filesystem::path& path() const { return m_path; }
    // The file's lines when this run wrote it; empty otherwise.
    std::vector<std::string> linesWrittenSince() const;

private:
    struct State {
        bool exists = false;
        std::filesystem::file_time_type modified{};
        std::uintmax_t size = 0;
    };
    State state() const;

    std::filesystem::path m_path;
    State m_before;
};

}  // namespace vlr_host
