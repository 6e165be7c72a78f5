// End to end: the signals that end vlr_host end its session process too,
// and the files of the run go with it.
#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>
#include <thread>

#include "HostTestSupport.h"

namespace host_test {
namespace {

class SessionSignalTest : public ::testing::Test {
protected:
    SessionSignalTest()
    {
        // An embedded texture: the session writes it to its temporary folder.
        GltfBuilder builder;
        const std::vector<unsigned char> png = pngBytes();
        const int material =
            builder.material("label", {1, 1, 1}, 0.0, 1.0, builder.embeddedTexture(png, "image/png"));
        builder.node("part", -1, builder.quadMesh("quad", 0.5, material));
        builder.write(m_dir / "model.gltf");
    }

    static std::vector<unsigned char> pngBytes()
    {
        // Any small valid image: the sample's label.
        std::ifstream file(std::filesystem::path(VLR_TEST_SOURCE_DIR) / "examples" / "workbench_label.png",
                           std::ios::binary);
        return std::vector<unsigned char>(std::istreambuf_iterator<char>(file), {});
    }

    // A render that would run for hours, started and seen rendering.
    std::unique_ptr<HostProcess> startLongRender()
    {
        auto host = std::make_unique<HostProcess>(
            std::vector<std::string>{"--profile", (m_dir / "profile").string(), "--size", "64x48",
                                     "--iterations", "100000000", "model.gltf", "out.png"},
            m_dir.path(), std::map<std::string, std::string>{{"TMPDIR", m_temporary.path().string()}});
        EXPECT_TRUE(host->waitForError("rendering:", std::chrono::seconds(60)));
        EXPECT_FALSE(listing(m_temporary.path()).empty()) << "the embedded texture is written";
        return host;
    }

    // Processes other than the program that still run in the folder.
    bool sessionGone(std::chrono::seconds within) const
    {
        const auto deadline = std::chrono::steady_clock::now() + within;
        while (!processesWorkingIn(m_dir.path()).empty()) {
            if (std::chrono::steady_clock::now() >= deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }

    TemporaryDirectory m_dir;
    TemporaryDirectory m_temporary;
};

TEST_F(SessionSignalTest, EndingSignalsEndTheSessionAndRemoveItsFiles)
{
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        std::unique_ptr<HostProcess> host = startLongRender();
        kill(host->pid(), signal);
        const RunResult run = host->finish(std::chrono::seconds(60));
        EXPECT_EQ(run.exitCode, 128 + signal) << run.err;
        EXPECT_NE(run.err.find("vlr_host: stopped by"), std::string::npos) << run.err;
        EXPECT_TRUE(sessionGone(std::chrono::seconds(10)));
        EXPECT_TRUE(listing(m_temporary.path()).empty());
    }
}

TEST_F(SessionSignalTest, SessionDiesWithItsProgram)
{
    std::unique_ptr<HostProcess> host = startLongRender();
    // Only the program: the session is left to notice.
    kill(host->pid(), SIGKILL);
    host->finish(std::chrono::seconds(60));
    EXPECT_TRUE(sessionGone(std::chrono::seconds(10)));
}

}  // namespace
}  // namespace host_test
