// The headless host's record of TOOLKIT calls, and the failures that tests
// make chosen calls return.
#pragma once

#include <string>
#include <vector>

namespace protk {

class CallLog {
public:
    // Records the call line; returns the status injected for this call of
    // the function, or 0 when the call is to do its work.
    int record(const std::string& function, std::string line);

    void injectFailure(const std::string& function, unsigned nth, int status, unsigned count);

    const std::vector<std::string>& lines() const { return m_lines; }
    void clearLines() { m_lines.clear(); }
    void clear();

private:
    struct Injection {
        std::string function;
        unsigned nth;  // 1-based call number, counted from the injection
        int status;
        unsigned count;  // 0: every call from the nth on
        unsigned seen = 0;
    };

    std::vector<std::string> m_lines;
    std::vector<Injection> m_injections;
};

// Argument texts of a call line.
std::string describe(int value);
std::string describe(const void* pointer);
std::string describe(const wchar_t* text);

// "name(a, b, ...)".
template <typename... Args>
std::string callLine(const char* name, const Args&... args)
{
    std::string line = std::string(name) + "(";
    if constexpr (sizeof...(Args) > 0) {
        const char* separator = "";
        ((line += separator, line += describe(args), separator = ", "), ...);
    }
    return line + ")";
}

}  // namespace protk
