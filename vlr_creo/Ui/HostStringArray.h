// An array of strings that a host call handed out (selected names), owned
// until it goes back to the host with ProStringarrayFree, on every path:
//
//     HostStringArray names;
//     checkProStatus(ProUIOptionmenuSelectednamesGet(dialog, menu, names.countOutput(),
//     names.arrayOutput())); if (!names.empty()) first = names.at(0);
#pragma once

#include <cstddef>
#include <string>

namespace vlr_creo::Ui {

class HostStringArray {
public:
    HostStringArray() = default;
    // A failed free is logged.
    ~HostStringArray();
    HostStringArray(const HostStringArray&) = delete;
    HostStringArray& operator=(const HostStringArray&) = delete;

    // Where the host call writes the count and the array; once only.
    int* countOutput() { return &m_count; }
    char*** arrayOutput() { return &m_array; }

    std::size_t size() const { return m_array && m_count > 0 ? static_cast<std::size_t>(m_count) : 0; }
    bool empty() const { return size() == 0; }
    // A copy of entry index (< size()); "" for a null entry.
    std::string at(std::size_t index) const;

private:
    int m_count = 0;
    char** m_array = nullptr;
};

}  // namespace vlr_creo::Ui
