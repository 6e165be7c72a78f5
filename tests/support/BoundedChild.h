// Runs a body in a forked child under a time limit, for reads that must end
// by themselves: one that blocks on a named pipe or never ends on a device
// is killed with the child instead of hanging the test program. The child
// starts with the signals at their defaults (DefaultSignals.h).
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "tests/support/DefaultSignals.h"

namespace test_support {

// What the body returned; nullopt when it overran `seconds`, threw or died.
inline std::optional<std::string> runWithin(unsigned seconds, const std::function<std::string()>& body)
{
    int channel[2];
    if (pipe(channel) != 0) throw std::runtime_error("pipe failed");
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        restoreDefaultSignals();
        close(channel[0]);
        alarm(seconds);  // its default action ends the child
        int status = 1;
        std::string output;
        try {
            output = body();
            status = 0;
        } catch (...) {
        }
        for (std::size_t written = 0; written < output.size();) {
            const ssize_t n = write(channel[1], output.data() + written, output.size() - written);
            if (n <= 0) break;
            written += static_cast<std::size_t>(n);
        }
        _exit(status);
    }
    close(channel[1]);
    std::string output;
    char buffer[4096];
    for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;) output.append(buffer, n);
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return output;
}

}  // namespace test_support
