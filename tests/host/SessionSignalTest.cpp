// End to end: the signals that end vlr_host end its session process too,
// and the files of the run go with it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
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

    // Whether a process of the run has the file open, within the time; false
    // at once when the program has ended.
    bool openInTheRun(const HostProcess& host, const std::filesystem::path& file,
                      std::chrono::seconds within) const
    {
        const std::filesystem::path wanted = std::filesystem::canonical(file);
        const auto deadline = std::chrono::steady_clock::now() + within;
        while (running(host) && std::chrono::steady_clock::now() < deadline) {
            for (pid_t process : processesWorkingIn(m_dir.path())) {
                std::error_code error;
                const std::filesystem::path fds = "/proc/" + std::to_string(process) + "/fd";
                for (const auto& fd : std::filesystem::directory_iterator(fds, error))
                    if (std::filesystem::read_symlink(fd.path(), error) == wanted) return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    // Whether the program still runs; it is left to be waited for.
    static bool running(const HostProcess& host)
    {
        siginfo_t info{};
        return waitid(P_PID, host.pid(), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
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

// The signal goes to the run's whole process group, as a terminal's hangup
// or Ctrl-C does: all along the run, and once more while the settings save
// waits for the lock this test holds. The screenshot and the batch image
// are saved under the same hail.
TEST_F(SessionSignalTest, SignalsInheritedIgnoredLeaveTheRunToFinishItsImage)
{
    const std::filesystem::path profile = m_dir / "profile";
    const std::filesystem::path working = profile / "AppData" / "Local" / "VeltraLumora" / "Creo2";
    std::ofstream(m_dir / "answers.txt") << "dialog SettingsDialog close\nsave-file shot.png\n";
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        std::filesystem::remove_all(profile);
        std::filesystem::remove(m_dir / "out.png");
        std::filesystem::remove(m_dir / "shot.png");
        std::filesystem::create_directories(working);
        const std::filesystem::path lockFile = working / "settings.txt.lock";
        const int lock = open(lockFile.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_GE(lock, 0);
        ASSERT_EQ(flock(lock, LOCK_EX), 0);

        // Inherited ignored, as under nohup or as a script's background job
        // (SIGINT).
        const auto host = std::make_unique<HostProcess>(
            std::vector<std::string>{"--profile", profile.string(), "--size", "64x48", "--iterations", "8",
                                     "--timeout", "60", "--press", "ViewPortSettingsName@8", "--press",
                                     "SaveViewportScreeenshotButton@8", "--ui-script", "answers.txt",
                                     "model.gltf", "out.png"},
            m_dir.path(), std::map<std::string, std::string>{{"TMPDIR", m_temporary.path().string()}}, 0, 0,
            ProcessLimits{}, std::vector<int>{signal});
        // Until the program has ended (its group lasts as long as the
        // program is not waited for), or would have been stopped.
        const auto hailEnds = std::chrono::steady_clock::now() + std::chrono::seconds(90);
        std::thread hail([&] {
            while (running(*host) && std::chrono::steady_clock::now() < hailEnds) {
                kill(-host->pid(), signal);
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
        const bool savingSettings = openInTheRun(*host, lockFile, std::chrono::seconds(60));
        kill(-host->pid(), signal);
        close(lock);
        hail.join();
        const RunResult run = host->finish(std::chrono::seconds(60));
        EXPECT_TRUE(savingSettings) << "the settings save waited for the lock";
        EXPECT_EQ(run.exitCode, 0) << run.err;
        for (const char* image : {"out.png", "shot.png"}) {
            EXPECT_TRUE(std::filesystem::exists(m_dir / image)) << image;
            if (std::filesystem::exists(m_dir / image)) {
                EXPECT_EQ(readPicture(m_dir / image).width, 64) << image;
            }
        }
        EXPECT_TRUE(std::filesystem::exists(working / "settings.txt")) << run.err;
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
