// The user profile the add-in starts in. The add-in keeps its per-user
// working directory (log, settings, shader cache) below
// PROFILE/AppData/Local and refuses to start when that folder is missing,
// as on a fresh machine; the host makes sure it exists.
#pragma once

#include <filesystem>
#include <optional>

namespace vlr_host {

class ProfileDirectory {
public:
    // requested non-empty: that folder becomes the profile (made when
    // missing) and USERPROFILE names it for the add-in. Otherwise the
    // profile the add-in itself uses: USERPROFILE, else HOME. Throws
    // HostError (BadInput) when there is none or it cannot be prepared.
    static ProfileDirectory prepare(const std::filesystem::path& requested);
    // The same profile, looked up only: nothing is made or set.
    static ProfileDirectory locate(const std::filesystem::path& requested);

    const std::filesystem::path& profile() const { return m_profile; }
    // PROFILE/AppData/Local/VeltraLumora/Creo2, or the add-in's
    // workdir_path start-up option when given.
    std::filesystem::path workingDirectory(const std::optional<std::string>& workdirOption) const;

private:
    explicit ProfileDirectory(std::filesystem::path profile);

    std::filesystem::path m_profile;
};

}  // namespace vlr_host
