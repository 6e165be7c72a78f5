#include "vlr_creo/ChosenPathTooLong.h"

#include <string>

#include "vlr_creo/Log.h"

namespace vlr_creo {

void logChosenPathTooLong(const OPENFILENAMEW& request) noexcept
{
    if (CommDlgExtendedError() != FNERR_BUFFERTOOSMALL) return;
    // The chooser leaves the size the path needs, its terminator included,
    // in the buffer's first character; it saturates at 0xFFFF.
    const unsigned needed = static_cast<unsigned>(request.lpstrFile[0]);
    const std::string length =
        needed >= 0xFFFF ? "at least 65534" : std::to_string(needed > 0 ? needed - 1 : 0);
    try {
        logError("The path chosen in the file chooser has " + length + " characters, more than the " +
                 std::to_string(request.nMaxFile - 1) + " it takes: the choice is not used");
    } catch (...) {
        // The text could not be made; logError itself never throws.
    }
}

}  // namespace vlr_creo
