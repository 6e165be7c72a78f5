// Makes chosen calls of a named API function fail with a chosen status
// without doing their work, so tests can drive the caller's error paths.
// Internal steps that tests must see fail check a name of their own
// ("FileReplacement::commit": the rename that puts a staged file in place;
// "FileReplacement::keepOld": the hard link that keeps an old file, which
// then is copied as where a file system has no hard links).
#pragma once

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace vlrsdk {

class FailureInjector {
public:
    static FailureInjector& instance();

    // Calls nth .. nth + count - 1 (1-based, counted from now) of `function`
    // fail with `status`; count 0: every call from the nth on.
    void inject(const std::string& function, unsigned nth, int status, unsigned count);
    // Counts a call of `function`; the status it must fail with, if any.
    std::optional<int> check(const char* function);
    void clear();

private:
    struct Rule {
        std::string function;
        unsigned nth = 1;
        unsigned count = 1;
        int status = 0;
        unsigned long long calls = 0;
    };

    FailureInjector() = default;

    std::atomic<bool> m_armed{false};
    std::mutex m_mutex;
    std::vector<Rule> m_rules;
};

}  // namespace vlrsdk
