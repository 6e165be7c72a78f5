// A host session run in this process, so that what the host's and the
// renderer's stand-ins keep about it can be counted: records that grow with
// every dialog the user opens would let a long session's memory grow
// without bound.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include "HostOptions.h"
#include "HostSession.h"
#include "HostTestSupport.h"
#include "SessionLogWatch.h"
#include "protk_testing/ProHostTesting.h"
#include "protk_testing/ProUITesting.h"
#include "vlrsdk/vlr_testing.h"

namespace host_test {
namespace {

class SessionRecordsTest : public ::testing::Test {
protected:
    SessionRecordsTest()
    {
        ProTestReset();
        vlrTestReset();
    }
    ~SessionRecordsTest() override
    {
        ProTestReset();
        vlrTestSetCallLogEnabled(0);
        vlrTestReset();
    }

    // Runs a session that presses the command `presses` times, each time
    // answering with the line; calls `shown` as each dialog opens.
    void runPressing(const std::string& command, int presses, const std::string& line,
                     std::function<void(const std::string&)> shown)
    {
        GltfBuilder builder;
        const int white = builder.material("white", {0.8, 0.8, 0.8});
        builder.node("part", -1, builder.quadMesh("part", 0.5, white));
        builder.camera({0.0, 0.0, 2.0}, 40.0);
        builder.write(m_dir / "part.gltf");
        std::ofstream script(m_dir / "answers.txt");
        std::vector<std::string> arguments = {
            "--profile",   (m_dir / "profile").string(),    "--size", "16x16", "--iterations", "1",
            "--ui-script", (m_dir / "answers.txt").string()};
        for (int press = 0; press < presses; ++press) {
            script << line << "\n";
            arguments.push_back("--press");
            arguments.push_back(command);
        }
        script.close();
        arguments.push_back((m_dir / "part.gltf").string());
        arguments.push_back((m_dir / "out.png").string());
        protk::ui::onDialogShown(std::move(shown));
        vlr_host::SessionLogWatch logWatch(m_dir / "profile" / "AppData" / "Local" / "VeltraLumora" /
                                           "Creo2" / "Log.txt");
        vlr_host::HostSession(vlr_host::HostOptions::parse(arguments), VLR_ADDIN_PATH, {}, logWatch).run();
    }

    TemporaryDirectory m_dir;
};

// Every opening of the editor makes hundreds of host calls and, for its
// previews, about a hundred renderer calls.
TEST_F(SessionRecordsTest, TheCallLogsStayShortOverAThousandMaterialEditorOpens)
{
    constexpr int kOpens = 1000;
    std::vector<std::size_t> toolkitCalls;
    std::size_t mostRendererCalls = 0;
    runPressing("MaterialEditorActionName", kOpens, "dialog VLR_MATERIAL_EDITOR press Close",
                [&](const std::string& dialog) {
                    if (dialog != "VLR_MATERIAL_EDITOR") return;
                    toolkitCalls.push_back(ProTestCallCount());
                    mostRendererCalls = std::max(mostRendererCalls, vlrTestCallCount());
                });
    ASSERT_EQ(toolkitCalls.size(), static_cast<std::size_t>(kOpens));
    EXPECT_EQ(toolkitCalls.back(), toolkitCalls[9]) << "host calls kept after 10 and after 1000 opens";
    EXPECT_EQ(ProTestCallCount(), 0u) << "the session ended keeping host calls";
    // Calls of one command and the passes rendered meanwhile.
    EXPECT_LT(mostRendererCalls, 1000u) << "renderer calls kept while commands ran";
}

}  // namespace
}  // namespace host_test
