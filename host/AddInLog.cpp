#include "AddInLog.h"

#include <fstream>

namespace vlr_host {

AddInLog::AddInLog(std::filesystem::path workingDirectory)
    : m_path(std::move(workingDirectory) / "Log.txt"), m_before(state())
{
}

AddInLog::State AddInLog::state() const
{
    State result;
    std::error_code error;
    result.exists = std::filesystem::is_regular_file(m_path, error);
    if (!result.exists) return result;
    result.modified = std::filesystem::last_write_time(m_path, error);
    result.size = std::filesystem::file_size(m_path, error);
    return result;
}

std::vector<std::string> AddInLog::linesWrittenSince() const
{
    const State now = state();
    const bool written =
        now.exists && (!m_before.exists || now.modified != m_before.modified || now.size != m_before.size);
    std::vector<std::string> lines;
    if (!written) return lines;
    std::ifstream file(m_path);
    for (std::string line; std::getline(file, line);) {
        // The add-in writes its file in text mode with CR LF line ends.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

}  // namespace vlr_host
