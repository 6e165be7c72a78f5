/*
 * Reads an application file whole and turns the regular-file reader's failure into a host status.
 */
#include "commands/ApplicationFile.h"

#include "call/HostError.h"
#include "platform_files/RegularFile.h"
#include "platform_files/UnreadableFile.h"

namespace protk {

std::string readApplicationFile(const std::filesystem::path& path, std::uintmax_t largest, ProError missing)
{
    try {
        const std::vector<unsigned char> bytes = platform_files::readRegularFile(path, largest);
        return std::string(bytes.begin(), bytes.end());
    } catch (const platform_files::UnreadableFile& e) {
        // Only a missing file gets the caller's status (setIcon passes PRO_TK_E_NOT_FOUND); every
        // other reason becomes PRO_TK_CANT_OPEN.
        throw HostError(e.reason() == platform_files::UnreadableFile::Reason::Missing ? missing
                                                                                      : PRO_TK_CANT_OPEN);
    }
}

}  // namespace protk
