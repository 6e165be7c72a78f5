// Helpers for tests of the add-in's start-up: a temporary user profile, and
// scenarios run in a child process, since the logging core and a loaded
// add-in's globals live once per process.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>

#include "tests/support/TemporaryDirectory.h"

namespace startup_test {

namespace fs = std::filesystem;

// Sets (or with nullopt removes) an environment variable for the object's
// lifetime.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const std::optional<std::string>& value) : m_name(name)
    {
        if (const char* old = std::getenv(name)) m_old = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~ScopedEnvironment()
    {
        if (m_old)
            setenv(m_name.c_str(), m_old->c_str(), 1);
        else
            unsetenv(m_name.c_str());
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string m_name;
    std::optional<std::string> m_old;
};

// A user profile with AppData/Local, named by USERPROFILE while it lives.
class TemporaryProfile {
public:
    TemporaryProfile() : m_environment("USERPROFILE", m_directory.path().string())
    {
        fs::create_directories(m_directory.path() / "AppData" / "Local");
    }

    const fs::path& path() const { return m_directory.path(); }
    fs::path workdir() const { return path() / "AppData" / "Local" / "VeltraLumora" / "Creo2"; }
    fs::path logFile() const { return workdir() / "Log.txt"; }

private:
    test_support::TemporaryDirectory m_directory;
    ScopedEnvironment m_environment;
};

inline std::optional<std::string> readFile(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

inline void writeFile(const fs::path& path, const std::string& content)
{
    std::ofstream(path, std::ios::binary) << content;
}

struct ChildOutcome {
    bool exitedCleanly = false;  // exit status 0, after the static destructors ran
    std::string output;          // what the body returned
};

// Runs body in a forked child, which then ends with std::exit so that the
// log file is closed (and flushed) as at the add-in's unload.
inline ChildOutcome runInChild(const std::function<std::string()>& body)
{
    int channel[2];
    if (pipe(channel) != 0) throw std::runtime_error("pipe failed");
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        close(channel[0]);
        std::string output;
        try {
            output = body();
        } catch (const std::exception& error) {
            output = std::string("exception=") + error.what() + "\n";
        }
        for (std::size_t written = 0; written < output.size();) {
            const ssize_t n = write(channel[1], output.data() + written, output.size() - written);
            if (n <= 0) break;
            written += static_cast<std::size_t>(n);
        }
        close(channel[1]);
        std::exit(0);
    }
    close(channel[1]);
    ChildOutcome outcome;
    char buffer[4096];
    for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;) outcome.output.append(buffer, n);
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    outcome.exitedCleanly = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return outcome;
}

// "key=value" lines to a map; a later line replaces an earlier one.
inline std::map<std::string, std::string> parseReport(const std::string& report)
{
    std::map<std::string, std::string> values;
    std::istringstream lines(report);
    for (std::string line; std::getline(lines, line);) {
        const auto equals = line.find('=');
        if (equals != std::string::npos) values[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return values;
}

}  // namespace startup_test
