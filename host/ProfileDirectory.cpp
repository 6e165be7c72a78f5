#include "ProfileDirectory.h"

#include <cstdlib>

#include "HostError.h"
#include "QuotedWord.h"

namespace vlr_host {

namespace {

std::filesystem::path environmentPath(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value ? std::filesystem::path(value) : std::filesystem::path();
}

}  // namespace

ProfileDirectory::ProfileDirectory(std::filesystem::path profile) : m_profile(std::move(profile))
{
}

ProfileDirectory ProfileDirectory::locate(const std::filesystem::path& requested)
{
    std::filesystem::path profile = requested;
    if (profile.empty()) profile = environmentPath("USERPROFILE");
    if (profile.empty()) profile = environmentPath("HOME");
    if (profile.empty())
        throw HostError(ExitStatus::BadInput,
                        "no user profile: neither USERPROFILE nor HOME is set (use --profile DIR)");
    std::error_code error;
    return ProfileDirectory(std::filesystem::absolute(profile, error));
}

ProfileDirectory ProfileDirectory::prepare(const std::filesystem::path& requested)
{
    ProfileDirectory located = locate(requested);
    const std::filesystem::path local = located.m_profile / "AppData" / "Local";
    std::error_code error;
    std::filesystem::create_directories(local, error);
    if (error || !std::filesystem::is_directory(local))
        throw HostError(ExitStatus::BadInput, "cannot prepare the user profile folder " +
                                                  shownPath(local.string()) +
                                                  (error ? ": " + error.message() : ""));
    if (!requested.empty()) setenv("USERPROFILE", located.m_profile.c_str(), 1);
    return located;
}

std::filesystem::path ProfileDirectory::workingDirectory(
    const std::optional<std::string>& workdirOption) const
{
    if (workdirOption && !workdirOption->empty()) return *workdirOption;
    return m_profile / "AppData" / "Local" / "VeltraLumora" / "Creo2";
}

}  // namespace vlr_host
