#include "vlr_creo/LogFile.h"

#include <boost/filesystem/path.hpp>
#include <boost/log/core.hpp>
#include <boost/log/expressions.hpp>
#include <boost/log/sinks/sync_frontend.hpp>
#include <boost/log/sinks/text_file_backend.hpp>
#include <boost/log/trivial.hpp>
#include <boost/make_shared.hpp>
#include <cstdint>
#include <ios>
#include <limits>

#include "vlr_creo/TextConversion.h"

namespace vlr_creo {

void initLogging(const PluginOptions& options)
{
    namespace logging = boost::log;
    namespace sinks = boost::log::sinks;
    namespace keywords = boost::log::keywords;
    using FileSink = sinks::synchronous_sink<sinks::text_file_backend>;

    const std::string file = toUtf8String(joinPath(options.m_workdirPath, L"Log.txt"));
    auto backend = boost::make_shared<sinks::text_file_backend>(
        keywords::file_name = boost::filesystem::path(file),
        keywords::open_mode = std::ios_base::out | std::ios_base::trunc,
        // Each record is flushed: the filter lets only errors through, which
        // are rare, and the log must hold them when the session is killed.
        keywords::rotation_size = std::numeric_limits<std::uintmax_t>::max(), keywords::auto_flush = true);
    auto sink = boost::make_shared<FileSink>(backend);

    const auto core = logging::core::get();
    core->add_sink(sink);
    core->set_filter(logging::trivial::severity >= logging::trivial::error);

    // Below the filter: it never opens the file.
    BOOST_LOG_SEV(logging::trivial::logger::get(), logging::trivial::info) << "Logging start: success";
    sink->flush();
}

}  // namespace vlr_creo
