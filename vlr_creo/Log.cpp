#include "vlr_creo/Log.h"

#include <boost/log/trivial.hpp>

#include "vlr/LogRecord.h"
#include "vlr_creo/TextConversion.h"

namespace vlr_creo {

namespace {

// A log file that cannot be opened or written drops the record: the caller
// must go on answering the host.
void writeRecord(boost::log::trivial::severity_level severity, const std::string& message) noexcept
{
    vlr::logRecord(severity, [&](std::ostream& out) { out << message; });
}

}  // namespace

void logError(const std::string& message) noexcept
{
    writeRecord(boost::log::trivial::error, message);
}

void logError(const std::wstring& message) noexcept
{
    // Converted here rather than by the logging stream, whose "C" locale
    // cannot represent characters beyond U+00FF.
    try {
        writeRecord(boost::log::trivial::error, toUtf8String(message));
    } catch (...) {
        // Only allocation can fail here; the record is dropped.
    }
}

void logWarning(const std::wstring& message) noexcept
{
    try {
        writeRecord(boost::log::trivial::warning, toUtf8String(message));
    } catch (...) {
        // As for logError.
    }
}

void logException(const std::exception& exception) noexcept
{
    // what() is already UTF-8 (or raw bytes of unknown origin): write it as
    // it is rather than decode it and risk losing the record.
    try {
        writeRecord(boost::log::trivial::error, exception.what());
    } catch (...) {
        // As for logError.
    }
}

}  // namespace vlr_creo
