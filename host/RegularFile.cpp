/*
 * Passes the shared reader's UnreadableFile failures on as HostError with BadInput status, keeping
 * the reader's message.
 */
#include "RegularFile.h"

#include "HostError.h"
#include "platform_files/RegularFile.h"
#include "platform_files/UnreadableFile.h"

namespace vlr_host {

std::vector<unsigned char> readRegularFile(const std::filesystem::path& path, std::uintmax_t largest)
{
    try {
        return platform_files::readRegularFile(path, largest);
    } catch (const platform_files::UnreadableFile& e) {
        throw HostError(ExitStatus::BadInput, e.what());
    }
}

}  // namespace vlr_host
