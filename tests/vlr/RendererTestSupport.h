// Shared helpers of the renderer-layer tests that run against the SDK
// stand-in: a reset per test and a capture of log records.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <boost/log/attributes/value_extraction.hpp>
#include <boost/log/core.hpp>
#include <boost/log/sinks/basic_sink_backend.hpp>
#include <boost/log/sinks/sync_frontend.hpp>
#include <boost/log/trivial.hpp>
#include <boost/make_shared.hpp>

#include "vlr/Plugin.h"
#include "vlr/Renderer.h"
#include "vlr/RendererSettings.h"
#include "vlrsdk/vlr_testing.h"

namespace vlrtest {

using Severity = boost::log::trivial::severity_level;

// One captured record, with the severity and message text that the backend below extracted.
struct LogRecord {
    Severity severity;
    std::string message;
};

// Collects the records of the global logger while it lives (and keeps them
// off the console).
class LogCapture {
public:
    // The constructor adds a new synchronous sink to the global Boost.Log core, and the backend
    // drops records below minimum. A higher minimum keeps trace records of long runs out of
    // memory.
    explicit LogCapture(Severity minimum = Severity::trace)
    {
        m_backend = boost::make_shared<Backend>();
        m_backend->minimum = minimum;
        m_sink = boost::make_shared<Sink>(m_backend);
        boost::log::core::get()->add_sink(m_sink);
    }
    ~LogCapture() { boost::log::core::get()->remove_sink(m_sink); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Copies the records under the backend's mutex, so a test can read them while other threads
    // still log.
    std::vector<LogRecord> records() const
    {
        std::lock_guard<std::mutex> lock(m_backend->mutex);
        return m_backend->records;
    }
    // Keeps the order of arrival and matches the severity exactly, not that level and above.
    std::vector<std::string> messages(Severity severity) const
    {
        std::vector<std::string> selected;
        for (const LogRecord& record : records())
            if (record.severity == severity) selected.push_back(record.message);
        return selected;
    }
    // Counts whole-message matches only: a record that merely contains the text counts zero.
    std::size_t count(Severity severity, const std::string& message) const
    {
        const auto selected = messages(severity);
        return static_cast<std::size_t>(std::count(selected.begin(), selected.end(), message));
    }
    void clear()
    {
        std::lock_guard<std::mutex> lock(m_backend->mutex);
        m_backend->records.clear();
    }

private:
    // The backend declares concurrent feeding, so consume guards the vector with its own mutex,
    // the same one records() and clear() take.
    struct Backend : boost::log::sinks::basic_sink_backend<boost::log::sinks::concurrent_feeding> {
        void consume(const boost::log::record_view& record)
        {
            // A record without a Severity attribute counts as info, and one without a Message is
            // kept with empty text.
            const auto severity =
                boost::log::extract_or_default<Severity>("Severity", record, Severity::info);
            if (severity < minimum) return;
            const auto message =
                boost::log::extract_or_default<std::string>("Message", record, std::string());
            std::lock_guard<std::mutex> lock(mutex);
            records.push_back({severity, message});
        }
        // Set by the constructor before the sink joins the core, and only read after that.
        Severity minimum = Severity::trace;
        mutable std::mutex mutex;
        std::vector<LogRecord> records;
    };
    using Sink = boost::log::sinks::synchronous_sink<Backend>;

    boost::shared_ptr<Backend> m_backend;
    boost::shared_ptr<Sink> m_sink;
};

// A clean stand-in for every test: no plug-ins, no injected failures, the
// call log on and empty; log records captured.
class SdkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Resets the vlrTest state and then enables the call log, so each test starts with an
        // empty call log and no injected failures.
        vlrTestReset();
        vlrTestSetCallLogEnabled(1);
    }
    // A second reset, so injected failures and logged calls never carry into the next test.
    void TearDown() override { vlrTestReset(); }

    // As a member it is built before SetUp runs, so capture covers the whole test, including
    // renderer construction.
    LogCapture m_log;
};

// A registered render core and tiny 16 x 16 settings for Renderer tests.
class RendererTest : public SdkTest {
protected:
    void SetUp() override
    {
        SdkTest::SetUp();
        // Taken before the plug-in and any renderer exist, and compared in TearDown.
        m_liveBefore = vlrTestLiveObjectCount();
        m_plugin = std::make_unique<vlr::Plugin>("Corvo64.dll");
    }
    void TearDown() override
    {
        // The renderer goes before the live-object check, so every SDK object it made must be
        // deleted by then.
        m_renderer.reset();
        EXPECT_EQ(vlrTestLiveObjectCount(), m_liveBefore) << "SDK objects left behind";
        SdkTest::TearDown();
    }

    static vlr::RendererSettings tinySettings() { return vlr::RendererSettings(16, 0.02, 8, 16, 16, ""); }
    vlr::Renderer& makeRenderer(const vlr::RendererSettings& settings = tinySettings())
    {
        // The new renderer is built before the assignment. If its constructor throws, m_renderer
        // keeps its previous value, so only what the failed construction left behind shows in
        // TearDown's count.
        m_renderer = std::make_unique<vlr::Renderer>(*m_plugin, settings);
        return *m_renderer;
    }

    std::size_t m_liveBefore = 0;
    std::unique_ptr<vlr::Plugin> m_plugin;
    std::unique_ptr<vlr::Renderer> m_renderer;
};

}  // namespace vlrtest
