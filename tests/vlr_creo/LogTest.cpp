/*
 * Runs each logging scenario in a child process through runInChild under a fresh TemporaryProfile,
 * after startLogging has parsed default options and called initLogging. Warnings are never
 * written; the log file is opened, and an earlier one replaced, only by a run's first error. Each
 * error becomes one line of UTF-8 text that is on disk before the process can be killed, and a log
 * file that cannot be opened throws nothing.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "StartupTestSupport.h"
#include "vlr_creo/CreoException.h"
#include "vlr_creo/Log.h"
#include "vlr_creo/LogFile.h"
#include "vlr_creo/PluginOptions.h"
#include "vlr_creo/TextConversion.h"

using startup_test::readFile;
using startup_test::runInChild;
using startup_test::TemporaryProfile;
namespace fs = std::filesystem;

namespace {

// Default options in the current profile, with the log set up.
void startLogging()
{
    // Same defaults as OptionsTest uses; parsing with no arguments settles the default paths
    // before initLogging reads them.
    vlr_creo::PluginOptions options(false, 4294967295u, L"", 30, false, false, L"", L"");
    const char* noArguments[] = {nullptr};
    options.parse(0, noArguments);
    vlr_creo::initLogging(options);
}

// Each test gets its own temporary profile, so the default log file starts out absent.
class Log : public ::testing::Test {
protected:
    TemporaryProfile m_profile;
};

}  // namespace

TEST_F(Log, FileIsOpenedByTheFirstErrorAndHoldsBareErrorLines)
{
    const auto outcome = runInChild([&] {
        startLogging();
        // to_string of the bool from fs::exists gives 0 or 1.
        std::string report = "afterInit=" + std::to_string(fs::exists(m_profile.logFile())) + "\n";
        vlr_creo::logWarning(L"a warning");
        report += "afterWarning=" + std::to_string(fs::exists(m_profile.logFile())) + "\n";
        vlr_creo::logError(std::string("first"));
        vlr_creo::logError(L"zweite \u00FC \u20AC \U0001F600");
        vlr_creo::logException(vlr_creo::CreoException(-4));
        vlr_creo::logException(vlr_creo::CreoException(-80));  // unknown code: empty line
        vlr_creo::logError(std::string("last"));
        return report;
    });
    ASSERT_TRUE(outcome.exitedCleanly) << outcome.output;
    EXPECT_EQ(outcome.output, "afterInit=0\nafterWarning=0\n");
    // Wide text is stored as UTF-8 bytes, a CreoException is logged as the name of its code, and
    // lines carry no prefix.
    EXPECT_EQ(readFile(m_profile.logFile()),
              "first\nzweite \xC3\xBC \xE2\x82\xAC \xF0\x9F\x98\x80\nPRO_TK_E_NOT_FOUND\n\nlast\n");
}

TEST_F(Log, RunWithoutErrorsLeavesThePreviousFileAndAnErrorReplacesIt)
{
    fs::create_directories(m_profile.workdir());
    // A file from an earlier run, to see whether this run keeps or replaces it.
    startup_test::writeFile(m_profile.logFile(), "previous run\n");

    ASSERT_TRUE(runInChild([] {
                    startLogging();
                    vlr_creo::logWarning(L"dropped");
                    return std::string();
                }).exitedCleanly);
    // A run that logs only warnings never opens the file, so the old content stays.
    EXPECT_EQ(readFile(m_profile.logFile()), "previous run\n");

    ASSERT_TRUE(runInChild([] {
                    startLogging();
                    vlr_creo::logError(std::wstring(L"this run"));
                    return std::string();
                }).exitedCleanly);
    // The first error truncates the earlier file.
    EXPECT_EQ(readFile(m_profile.logFile()), "this run\n");
}

TEST_F(Log, ErrorsAreOnDiskBeforeTheSessionIsKilled)
{
    // Killed right after logging: nothing closes or flushes the log.
    const auto outcome = runInChild([&] {
        startLogging();
        vlr_creo::logError(std::string("first"));
        vlr_creo::logException(std::runtime_error("second"));
        // SIGKILL skips destructors and exit handlers, so both lines must already have been
        // written.
        kill(getpid(), SIGKILL);
        return std::string();
    });
    EXPECT_FALSE(outcome.exitedCleanly);
    EXPECT_EQ(readFile(m_profile.logFile()), "first\nsecond\n");
}

TEST_F(Log, UnwritableLogFileDoesNotThrow)
{
    const auto outcome = runInChild([&] {
        startLogging();
        // The file's place is taken by a directory: opening it fails.
        fs::create_directory(m_profile.logFile());
        vlr_creo::logError(std::string("lost"));
        vlr_creo::logError(std::wstring(L"lost \u00FC"));
        vlr_creo::logException(std::runtime_error("lost"));
        return std::string("survived\n");
    });
    EXPECT_TRUE(outcome.exitedCleanly);
    // The child printed its report, so it kept running past every failed write.
    EXPECT_EQ(outcome.output, "survived\n");
}
