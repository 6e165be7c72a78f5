/*
 * Finds the user profile folder, either the one requested or the one named by the environment, and
 * refuses a name that is not UTF-8. locate only reads; prepare calls locate first, so both give
 * the same checks and messages. prepare then makes PROFILE/AppData/Local and, for a requested
 * folder only, sets USERPROFILE to it. workingDirectory builds on the absolute profile that locate
 * stores.
 */
#include "ProfileDirectory.h"

#include <cstdlib>

#include "HostError.h"
#include "QuotedWord.h"
#include "WideText.h"

namespace vlr_host {

namespace {

std::filesystem::path environmentPath(const char* name)
{
    const char* value = std::getenv(name);
    // A variable set to an empty text counts as unset, so HOME is tried when USERPROFILE is "".
    return value && *value ? std::filesystem::path(value) : std::filesystem::path();
}

}  // namespace

ProfileDirectory::ProfileDirectory(std::filesystem::path profile) : m_profile(std::move(profile))
{
}

ProfileDirectory ProfileDirectory::locate(const std::filesystem::path& requested)
{
    std::error_code error;
    // The text the add-in reads as its profile: what USERPROFILE is set to
    // for a requested folder, else the variable it finds as it is.
    std::string seen;
    std::string source = "--profile";
    if (!requested.empty()) {
        seen = std::filesystem::absolute(requested, error).string();
        // When the absolute form cannot be made, the path as given is the text that is checked.
        if (error) seen = requested.string();
    } else {
        // The loop stops at the first variable that is set, leaving source naming it; with neither
        // set, seen stays empty and the check below throws.
        for (const char* variable : {"USERPROFILE", "HOME"}) {
            seen = environmentPath(variable).string();
            source = variable;
            if (!seen.empty()) break;
        }
    }
    if (seen.empty())
        throw HostError(ExitStatus::BadInput,
                        "no user profile: neither USERPROFILE nor HOME is set (use --profile DIR)");
    // The add-in takes its folders' names as UTF-8 and refuses to start on
    // any other.
    if (!isUtf8(seen))
        throw HostError(ExitStatus::BadInput, "the user profile folder " + shownPath(seen) + " (" + source +
                                                  ") has a name that is not UTF-8 text, which the add-in "
                                                  "cannot take: use --profile DIR with a UTF-8 name");
    return ProfileDirectory(std::filesystem::absolute(seen, error));
}

ProfileDirectory ProfileDirectory::prepare(const std::filesystem::path& requested)
{
    ProfileDirectory located = locate(requested);
    const std::filesystem::path local = located.m_profile / "AppData" / "Local";
    std::error_code error;
    std::filesystem::create_directories(local, error);
    // The is_directory check also catches a path that exists but is no folder, in which case the
    // message may carry no system reason.
    if (error || !std::filesystem::is_directory(local))
        throw HostError(ExitStatus::BadInput, "cannot prepare the user profile folder " +
                                                  shownPath(local.string()) +
                                                  (error ? ": " + error.message() : ""));
    // This runs only once the folder exists, and the final 1 replaces any USERPROFILE already set,
    // so the add-in sees the requested folder.
    if (!requested.empty()) setenv("USERPROFILE", located.m_profile.c_str(), 1);
    return located;
}

std::filesystem::path ProfileDirectory::workingDirectory(
    const std::optional<std::string>& workdirOption) const
{
    // An empty workdir_path option counts as not given, and the default below is used.
    if (workdirOption && !workdirOption->empty()) return *workdirOption;
    return m_profile / "AppData" / "Local" / "VeltraLumora" / "Creo2";
}

}  // namespace vlr_host
