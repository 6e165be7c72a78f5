#include "vlr/ImageFileFault.h"

#include <filesystem>
#include <system_error>

#include "vlr/Error.h"
#include "vlr/Utf8.h"
#include "vlrsdk/vlr.h"

namespace vlr {

namespace {

// Empty when the path names a regular file (or cannot be looked at).
std::string fileKindFault(const std::wstring& path)
{
    if (path.empty()) return "no file named";
    std::error_code error;
    // stat only: a named pipe is never opened here.
    const std::filesystem::file_status status = std::filesystem::status(toUtf8(path), error);
    switch (status.type()) {
    case std::filesystem::file_type::not_found: return "no such file";
    case std::filesystem::file_type::directory: return "a folder, not an image file";
    case std::filesystem::file_type::fifo: return "a named pipe, not an image file";
    case std::filesystem::file_type::regular:
    case std::filesystem::file_type::none:
    case std::filesystem::file_type::unknown: return {};
    default: return "not a regular file";
    }
}

std::string statusFault(int status)
{
    switch (status) {
    case VLR_ERROR_INVALID_IMAGE:
    case VLR_ERROR_UNSUPPORTED_IMAGE_FORMAT: return "not an image the renderer can decode";
    case VLR_ERROR_OUT_OF_SYSTEM_MEMORY: return "too large for the renderer";
    case VLR_ERROR_IO_ERROR: return "cannot be read";
    default: return errorMessage(status);
    }
}

}  // namespace

std::string imageFileFault(const std::wstring& path, const std::exception& failure)
{
    try {
        if (std::string kind = fileKindFault(path); !kind.empty()) return kind;
    } catch (const std::exception&) {
        // A path the file system cannot take: the renderer's reason stands.
    }
    if (const auto* error = dynamic_cast<const Error*>(&failure))
        return statusFault(error->status()) + " (" + error->what() + ")";
    return failure.what();
}

}  // namespace vlr
