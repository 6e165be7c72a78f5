// The batch mode end to end: the built add-in started by the host with the
// start-render options, a scene pushed, images requested until the add-in
// asks the host to end.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "StartupTestSupport.h"
#include "creo_host/AddInLibrary.h"
#include "creo_host/Appearances.h"
#include "creo_host/Host.h"
#include "creo_host/Scene.h"
#include "vlr/RendererSettings.h"
#include "vlrsdk/vlr_testing.h"

using startup_test::parseReport;
using startup_test::readFile;
using startup_test::runInChild;
using startup_test::TemporaryProfile;
namespace fs = std::filesystem;

namespace {

// One painted triangle in front of the camera of a 32 x 24 window.
creo_host::Scene plateScene()
{
    creo_host::Appearance appearance;
    appearance.name = L"paint";
    creo_host::Scene scene;
    scene.view = creo_host::lookAtView({0, 0, 500}, {0, 0, 0}, {0, 1, 0}, 32, 24);
    scene.models = {
        creo_host::Model{L"PLATE",
                         creo_host::identityMatrix(),
                         {creo_host::Surface{creo_host::createSurfaceProperties(appearance),
                                             {creo_host::makeStrip({{0, 0, 0}, {9, 0, 0}, {0, 9, 0}})},
                                             true}},
                         {},
                         {}}};
    return scene;
}

class BatchAddIn : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(m_profile.workdir());
        vlr::saveRendererSettings((m_profile.workdir() / "settings.txt").wstring(),
                                  vlr::RendererSettings(16, 0.02, 2, 32, 24, std::string()));
    }

    // Starts the add-in in a fresh process, then plays the host: one scene,
    // image requests until the end request (or a bound).
    std::map<std::string, std::string> run(
        const std::vector<std::string>& arguments, const std::function<void()>& beforeStart = [] {})
    {
        const auto outcome = runInChild([&] {
            creo_host::reset();
            vlrTestReset();
            beforeStart();
            creo_host::AddInLibrary addIn(VLR_ADDIN_PATH);
            std::string report = "result=" + std::to_string(addIn.initialize(arguments)) + "\n";
            report += "bound=" + std::to_string(creo_host::rendererBound(1)) + "\n";
            if (creo_host::rendererBound(1)) {
                const auto failure = creo_host::firstFailure(creo_host::pushScene(1, plateScene()));
                report += "pushed=" + std::to_string(!failure) + "\n";
                int requests = 0;
                const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
                while (!creo_host::endRequested() && std::chrono::steady_clock::now() < deadline) {
                    if (creo_host::requestImage(1).status != 0) break;
                    ++requests;
                }
                report += "requests=" + std::to_string(requests) + "\n";
            }
            report += "ended=" + std::to_string(creo_host::endRequested()) + "\n";
            // The host closes its windows before it ends, which stops their
            // render threads.
            creo_host::closeWindow(1);
            addIn.terminate();
            return report;
        });
        EXPECT_TRUE(outcome.exitedCleanly) << outcome.output;
        return parseReport(outcome.output);
    }

    TemporaryProfile m_profile;
};

}  // namespace

TEST_F(BatchAddIn, StartOptionRendersSavesAndEndsTheHost)
{
    const fs::path image = m_profile.path() / "batch.png";
    auto report = run({"xtop", "+vlr_start_render", "+vlr_max_iterations_count=2",
                       "+vlr_save_image_path=" + image.string(), "+display_frame_rate=1000"});
    EXPECT_EQ(report["result"], "0");
    EXPECT_EQ(report["bound"], "1") << "the current window renders at the end of the start-up";
    EXPECT_EQ(report["pushed"], "1");
    EXPECT_EQ(report["ended"], "1");
    EXPECT_NE(report["requests"], "0");
    EXPECT_TRUE(fs::exists(image));
    EXPECT_FALSE(fs::exists(m_profile.logFile())) << readFile(m_profile.logFile()).value_or("");
}

TEST_F(BatchAddIn, AFailedStartIsLoggedAndTheStartUpStillSucceeds)
{
    auto report = run({"xtop", "+vlr_start_render"},
                      [] { creo_host::injectFailure("ProTkAdvancedRendererSet", 1, PRO_TK_BAD_CONTEXT); });
    EXPECT_EQ(report["result"], "0");
    EXPECT_EQ(report["bound"], "0");
    EXPECT_EQ(report["ended"], "0");
    EXPECT_EQ(readFile(m_profile.logFile()), "PRO_TK_BAD_CONTEXT\n");
}

// A host may end its process while a window still renders: the add-in's
// windows are then destroyed at unload, joining a render thread that is
// still logging and tracing. The process must end cleanly all the same.
TEST_F(BatchAddIn, AProcessThatEndsWhileRenderingExitsCleanly)
{
    const auto outcome = runInChild([&] {
        creo_host::reset();
        vlrTestReset();
        creo_host::AddInLibrary addIn(VLR_ADDIN_PATH);
        std::string report =
            "result=" + std::to_string(addIn.initialize({"xtop", "+vlr_start_render"})) + "\n";
        report +=
            "pushed=" + std::to_string(!creo_host::firstFailure(creo_host::pushScene(1, plateScene()))) +
            "\n";
        report += "image=" + std::to_string(creo_host::requestImage(1).status) + "\n";
        return report;  // no close, no terminate: the process just ends
    });
    EXPECT_TRUE(outcome.exitedCleanly) << outcome.output;
    auto report = parseReport(outcome.output);
    EXPECT_EQ(report["result"], "0");
    EXPECT_EQ(report["pushed"], "1");
    EXPECT_EQ(report["image"], "0");
}
