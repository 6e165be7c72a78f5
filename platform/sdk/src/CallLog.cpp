/*
 * Holds the process-wide record of API call lines. Every method takes the same mutex, so records
 * made from several threads and reads made by a test never interleave within one operation.
 */
#include "CallLog.h"

#include <algorithm>
#include <cstring>

namespace vlrsdk {

CallLog& CallLog::instance()
{
    // Never destroyed: like the library it stands for, it serves its
    // clients until the process ends, their static destructors included.
    static CallLog* const log = new CallLog;
    return *log;
}

void CallLog::record(std::string line)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_lines.push_back(std::move(line));
}

size_t CallLog::size() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_lines.size();
}

size_t CallLog::copyEntry(size_t index, char* buffer, size_t size) const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    if (index >= m_lines.size()) {
        // Past the end, a usable buffer still gets an empty string, so the caller never reads
        // stale bytes.
        if (buffer && size > 0) buffer[0] = '\0';
        return 0;
    }
    const std::string& line = m_lines[index];
    if (buffer && size > 0) {
        // size - 1 leaves room for the NUL: a 10-character line copied into a 4-byte buffer keeps
        // 3 characters and returns 10, so a caller can detect the cut by comparing the result with
        // its buffer size.
        const size_t n = std::min(line.size(), size - 1);
        std::memcpy(buffer, line.data(), n);
        buffer[n] = '\0';
    }
    return line.size();
}

void CallLog::clear()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_lines.clear();
}

void CallLog::dropFirst(size_t count)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    // Clamping count to the size keeps erase within the vector, so dropping 5 of 3 entries empties
    // it.
    m_lines.erase(m_lines.begin(), m_lines.begin() + std::min(count, m_lines.size()));
}

}  // namespace vlrsdk
