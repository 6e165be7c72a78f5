/*
 * Keeps the reason beside the message, which what() returns unchanged.
 */
#include "platform_files/UnreadableFile.h"

namespace platform_files {

UnreadableFile::UnreadableFile(Reason reason, const std::string& message)
    : std::runtime_error(message), m_reason(reason)
{
}

}  // namespace platform_files
