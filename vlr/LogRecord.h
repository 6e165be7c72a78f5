// Records of the renderer layer's log. They are written on paths that go on
// after the record (an image left out, a pass, a failed delete in a
// destructor), so a record must never change what the code does: one that
// cannot be written (a log file that cannot be opened, text the log cannot
// convert) is dropped.
#pragma once

#include <ostream>
#include <utility>

#include <boost/log/sources/record_ostream.hpp>
#include <boost/log/trivial.hpp>

namespace vlr {

// One record whose text `write` (called with a std::ostream&) puts in; it is
// formed only when the record passes the log's filter. Never throws.
template <class Write>
void logRecord(boost::log::trivial::severity_level severity, Write&& write) noexcept
{
    try {
        auto& logger = boost::log::trivial::logger::get();
        boost::log::record record = logger.open_record(boost::log::keywords::severity = severity);
        if (!record) return;
        {
            boost::log::record_ostream stream(record);
            std::forward<Write>(write)(stream.stream());
            stream.flush();
        }
        logger.push_record(std::move(record));
    } catch (...) {
        // Nowhere left to report it; what the record was about is handled.
    }
}

// One record of a fixed text.
inline void logRecord(boost::log::trivial::severity_level severity, const char* text) noexcept
{
    logRecord(severity, [text](std::ostream& out) { out << text; });
}

}  // namespace vlr
