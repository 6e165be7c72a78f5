/*
 * Tests the add-in's start-up by loading the built library in a forked child through
 * creo_host::AddInLibrary and calling initialize with host-style arguments. The child reads back,
 * from the library's exported plugin object and the host, the parsed options, render plug-in,
 * devices, callbacks, ribbon and host call log, and returns them as key=value lines. Cases cover
 * defaults, accepted and rejected option forms, host or SDK failures at different steps, what the
 * log file then holds, and a profile without AppData. A separate test checks the layout of the
 * renderer callback table.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "StartupTestSupport.h"
#include "creo_host/AddInLibrary.h"
#include "creo_host/Host.h"
#include "tests/support/ToolkitCallLog.h"
#include "vlr_creo/HostRendererCallbacks.h"
#include "vlr_creo/Plugin.h"
#include "vlr_creo/TextConversion.h"
#include "vlrsdk/vlr_testing.h"

using startup_test::parseReport;
using startup_test::readFile;
using startup_test::runInChild;
using startup_test::TemporaryProfile;
namespace fs = std::filesystem;

namespace {

// One start of the built add-in in a fresh process, as the host does it:
// load, then user_initialize_plus with the arguments. Returns the result
// and what the add-in's global object and the host hold afterwards.
std::map<std::string, std::string> startAddIn(
    const std::vector<std::string>& arguments, const std::function<void()>& beforeStart = [] {})
{
    // Host and SDK state are reset inside the child before beforeStart runs, so a failure injected
    // there hits this start only.
    const auto outcome = runInChild([&] {
        creo_host::reset();
        vlrTestReset();
        beforeStart();
        creo_host::AddInLibrary addIn(VLR_ADDIN_PATH);
        const int result = addIn.initialize(arguments);
        // The add-in's global object, read through its exported "plugin" symbol.
        const auto& plugin = *static_cast<const vlr_creo::Plugin*>(addIn.symbol("plugin"));
        const auto& options = plugin.m_options;
        std::string report = "result=" + std::to_string(result) + "\n";
        report += "startRender=" + std::to_string(options.m_startRender) + "\n";
        report += "maxIterations=" + std::to_string(options.m_maxIterationsCount) + "\n";
        report += "saveImagePath=" + vlr_creo::toUtf8String(options.m_saveImagePath) + "\n";
        report += "frameRate=" + std::to_string(options.m_displayFrameRate) + "\n";
        report += "async=" + std::to_string(options.m_async) + "\n";
        report += "ignoreRenderErrors=" + std::to_string(options.m_ignoreRenderErrors) + "\n";
        report += "shaderCachePath=" + vlr_creo::toUtf8String(options.m_shaderCachePath) + "\n";
        report += "workdir=" + vlr_creo::toUtf8String(options.m_workdirPath) + "\n";
        report += "renderPlugin=" + std::to_string(plugin.m_renderPlugin != nullptr) + "\n";
        std::string devices;
        // Device flags are joined with a trailing comma, so one CPU device reads "16,".
        for (const auto& [flag, name] : plugin.m_devices) devices += std::to_string(flag) + ",";
        report += "devices=" + devices + "\n";
        report += "callbacks=" + std::to_string(creo_host::hasRendererCallbacks()) + "\n";
        report += "ribbon=" + std::to_string(plugin.m_ribbon != nullptr) + "\n";
        std::string calls;
        for (const std::string& call : test_support::toolkitCalls()) calls += call + ";";
        report += "hostCalls=" + calls + "\n";
        // Terminated inside the child before it exits.
        addIn.terminate();
        return report;
    });
    EXPECT_TRUE(outcome.exitedCleanly) << outcome.output;
    auto report = parseReport(outcome.output);
    // runInChild reports a thrown exception under the key "exception", and a good start has none.
    EXPECT_EQ(report.count("exception"), 0u) << report["exception"];
    return report;
}

class Startup : public ::testing::Test {
protected:
    // Points USERPROFILE at a temporary profile for each test, so the default workdir and log lie
    // under it.
    TemporaryProfile m_profile;
};

}  // namespace

TEST_F(Startup, DefaultsRegisterTheCallbacksAndLeaveTheLogAlone)
{
    auto report = startAddIn({"xtop"});
    EXPECT_EQ(report["result"], "0");
    EXPECT_EQ(report["startRender"], "0");
    // The default is the largest 32-bit unsigned value, and an argument of -1 gives the same
    // value.
    EXPECT_EQ(report["maxIterations"], "4294967295");
    EXPECT_EQ(report["saveImagePath"], "");
    EXPECT_EQ(report["frameRate"], "30");
    EXPECT_EQ(report["async"], "0");
    EXPECT_EQ(report["ignoreRenderErrors"], "0");
    EXPECT_EQ(report["workdir"], m_profile.workdir().string());
    // With no shader_cache_path, a shaders folder under the workdir is both chosen and created.
    EXPECT_EQ(report["shaderCachePath"], m_profile.workdir().string() + "/shaders");
    EXPECT_TRUE(fs::is_directory(m_profile.workdir() / "shaders"));
    EXPECT_EQ(report["renderPlugin"], "1");
    EXPECT_EQ(report["devices"], "16,") << "the stand-in SDK offers the CPU device";
    EXPECT_EQ(report["callbacks"], "1");
    // The ribbon's commands follow (RibbonTest has them in full).
    EXPECT_EQ(report["hostCalls"].rfind("ProARRendererInitialize(ptr);ProCmdActionAdd(", 0), 0u);
    EXPECT_TRUE(report["hostCalls"].ends_with("ProRibbonDefinitionfileLoad(\"lumora_ribbonui.rbn\");"));
    EXPECT_EQ(report["ribbon"], "1");
    // A clean start with defaults writes no log file.
    EXPECT_FALSE(fs::exists(m_profile.logFile()));
}

TEST_F(Startup, OptionsReachTheGlobalObjectOrFailBeforeTheLogExists)
{
    const fs::path file = m_profile.path() / "file";
    startup_test::writeFile(file, "");
    const fs::path other = m_profile.path() / "other";
    fs::create_directory(other);
    const std::string missingCache = (m_profile.path() / "missing" / "cache").string();
    const struct {
        std::string argument;
        int result;
        // Left empty for cases that fail, since nothing is read then.
        std::string key = {};  // checked when the start succeeds
        std::string value = {};
    } cases[] = {
        {"+vlr_start_render", 0, "startRender", "1"},
        {"+vlr_start_render=yes", 0, "startRender", "0"},
        {"+ignore_render_errors", 0, "ignoreRenderErrors", "0"},
        {"+ignore_render_errors=true", 0, "ignoreRenderErrors", "1"},
        {"+async=1", 0, "async", "1"},
        {"+display_frame_rate=25fps", 0, "frameRate", "25"},
        {"+display_frame_rate=fps", -1},
        {"+display_frame_rate=0", -1},
        {"+vlr_max_iterations_count=10", 0, "maxIterations", "10"},
        {"+vlr_max_iterations_count=-1", 0, "maxIterations", "4294967295"},
        {"+vlr_max_iterations_count=4294967296", -1},
        {"+vlr_max_iterations_count=0", -1},
        {"+vlr_save_image_path=a=b.png", 0, "saveImagePath", "a=b.png"},
        {"+vlr_save_image_path=\xC3\xBC.png", 0, "saveImagePath", "\xC3\xBC.png"},
        {"+vlr_save_image_path=\xC3", -1},
        {"+workdir_path=" + other.string(), 0, "workdir", other.string()},
        {"+workdir_path=" + file.string(), -1},
        {"+shader_cache_path=" + missingCache, 0, "shaderCachePath", missingCache},
        {"+VLR_START_RENDER", 0, "startRender", "0"},
    };
    for (const auto& c : cases) {
        auto report = startAddIn({"xtop", c.argument});
        EXPECT_EQ(report["result"], std::to_string(c.result)) << c.argument;
        if (c.result == 0) {
            EXPECT_EQ(report[c.key], c.value) << c.argument;
        } else {
            // A rejected option ends start-up before the callbacks are registered.
            EXPECT_EQ(report["callbacks"], "0") << c.argument << ": start-up ends at the options";
        }
        // Whether options succeed or fail, none of these starts writes the log.
        EXPECT_FALSE(fs::exists(m_profile.logFile())) << c.argument;
    }
    // A shader cache path given as an option is not created, unlike the default one.
    EXPECT_FALSE(fs::exists(missingCache));
}

TEST_F(Startup, FailedHostCallReturnsItsStatusAndLogsItsName)
{
    // The host call fails once with a raw status, which initialize returns unchanged.
    auto report = startAddIn({}, [] { creo_host::injectFailure("ProARRendererInitialize", 1, -58); });
    EXPECT_EQ(report["result"], "-58");
    EXPECT_EQ(report["callbacks"], "0");
    EXPECT_EQ(report["renderPlugin"], "1") << "earlier steps stay done";
    EXPECT_EQ(report["devices"], "") << "later steps do not run";
    // The log holds only the status's host name.
    EXPECT_EQ(readFile(m_profile.logFile()), "PRO_TK_UNSUPPORTED\n");
}

TEST_F(Startup, FailedRibbonLoadReturnsItsStatusAndLeavesNoRibbon)
{
    auto report =
        startAddIn({}, [] { creo_host::injectFailure("ProRibbonDefinitionfileLoad", 1, PRO_TK_CANT_OPEN); });
    // A failed ribbon load returns the host's status.
    EXPECT_EQ(report["result"], std::to_string(PRO_TK_CANT_OPEN));
    EXPECT_EQ(report["ribbon"], "0");
    EXPECT_EQ(report["devices"], "") << "later steps do not run";
    // The reason line comes before the status name, as in RibbonTest.
    EXPECT_EQ(readFile(m_profile.logFile()),
              "Can't load the ribbon file \"lumora_ribbonui.rbn\" from the add-in's text folder: the host "
              "cannot read it (missing, not a regular file, or too large)\nPRO_TK_CANT_OPEN\n");
}

TEST_F(Startup, OtherFailureAfterTheLogIsSetUpReturnsMinusOneAndIsLogged)
{
    // The SDK registration fails, so no render plug-in exists and start-up stops before any host
    // call.
    auto report = startAddIn({}, [] { vlrTestInjectFailure("vlrRegisterPlugin", 1, -1, 1); });
    EXPECT_EQ(report["result"], "-1");
    EXPECT_EQ(report["renderPlugin"], "0");
    EXPECT_EQ(report["hostCalls"], "") << "the callbacks are not registered";
    // Only the reason is logged, with no status name line.
    EXPECT_EQ(readFile(m_profile.logFile()), "Can't load library \"Corvo64.dll\"\n");
}

TEST_F(Startup, ProfileWithoutAppDataFailsTheStartNotTheLoad)
{
    test_support::TemporaryDirectory bareProfile;
    // A profile with no AppData folder, set for the two starts below.
    startup_test::ScopedEnvironment profile("USERPROFILE", bareProfile.path().string());

    // The default workdir cannot be found, so the start fails, yet the library still loads.
    EXPECT_EQ(startAddIn({})["result"], "-1");
    // An explicit workdir avoids the profile and the start succeeds; AppData is never created.
    EXPECT_EQ(startAddIn({"+workdir_path=" + bareProfile.path().string()})["result"], "0");
    EXPECT_FALSE(fs::exists(bareProfile.path() / "AppData"));
}

TEST(StartupCallbacks, TableFillsEverySlotSharingTheIgnoredOnes)
{
    const vlr_creo::HostRendererCallbacks table = vlr_creo::hostRendererCallbacks();
    // The table is 21 pointer-sized slots and nothing else, so it can be copied into an array.
    static_assert(sizeof table == 21 * sizeof(void*));
    void* slots[21];
    std::memcpy(slots, &table, sizeof table);
    for (int slot = 0; slot < 21; ++slot) EXPECT_NE(slots[slot], nullptr) << slot;
    EXPECT_EQ(slots[7], slots[11]);
    EXPECT_EQ(slots[7], slots[18]);
    EXPECT_EQ(slots[1], slots[13]);
    // Slots 7, 11 and 18 share one function and slots 1 and 13 another, so 21 - 2 - 1 = 18
    // distinct pointers.
    EXPECT_EQ(std::set<void*>(std::begin(slots), std::end(slots)).size(), 18u);
}
