// A signal that ends the process during a save (the batch image, a .glb, a
// .gltf with its .bin) removes the save's temporary files first: the old
// files stay byte for byte, nothing else is left, and the process still
// ends by the signal.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <thread>
#include <vector>

#include "SdkFixture.h"
#include "platform/sdk/src/FileReplacement.h"
#include "platform/sdk/src/TemporaryFiles.h"
#include "tests/support/DefaultSignals.h"
#include "tests/support/SaveTargets.h"

namespace {

namespace fs = std::filesystem;

// The signal the save is to meet, sent by the process to itself when a
// write goes past the file-size limit: in the middle of the save, while
// its temporary file is being written.
volatile sig_atomic_t g_signal = 0;

extern "C" void sendTheSignal(int)
{
    ::kill(::getpid(), g_signal);
}

class SaveSignals : public SdkFixture {
protected:
    void SetUp() override
    {
        SdkFixture::SetUp();
        m_scene = makeScene();
        m_uber = makeUberContext(makeMaterialSystem());
        // A mesh whose .bin is far larger than its .gltf, so that a limit
        // between the two stops the save at the .bin.
        std::vector<float> positions;
        std::vector<int> indices;
        for (int i = 0; i < 2000; ++i) {
            positions.insert(positions.end(), {float(i), 0, 0, float(i), 1, 0});
            if (i > 0)
                indices.insert(indices.end(), {2 * i - 2, 2 * i - 1, 2 * i, 2 * i - 1, 2 * i + 1, 2 * i});
        }
        ASSERT_EQ(VLR_SUCCESS, vlrSceneAttachShape(m_scene, makeMesh(positions, indices)));
    }

    int exportTo(const fs::path& file)
    {
        return vlrExportToGLTF(file.c_str(), m_context, nullptr, m_uber, &m_scene, 1, 0);
    }

    // Runs save in a child whose files may not grow beyond `limit` bytes;
    // the wait status of the child.
    static int runCutShort(int signal, rlim_t limit, const std::function<void()>& save)
    {
        std::fflush(nullptr);
        const pid_t child = ::fork();
        if (child == 0) {
            test_support::restoreDefaultSignals();
            ::alarm(20);
            g_signal = signal;
            struct sigaction action {};
            action.sa_handler = sendTheSignal;
            sigemptyset(&action.sa_mask);
            ::sigaction(SIGXFSZ, &action, nullptr);
            const struct rlimit full = {limit, limit};
            ::setrlimit(RLIMIT_FSIZE, &full);
            save();
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return status;
    }

    // Each file's name and its first bytes (the old files have fewer).
    static std::map<std::string, std::string> contents(const fs::path& folder)
    {
        std::map<std::string, std::string> found;
        for (const auto& entry : fs::directory_iterator(folder))
            found[entry.path().filename().string()] =
                test_support::SaveTargetRow::readAll(entry.path()).substr(0, 32);
        return found;
    }

    vlr_scene m_scene = nullptr;
    vlrx_context m_uber = nullptr;
};

TEST_F(SaveSignals, ASignalDuringASaveLeavesTheOldFilesAndNoTemporary)
{
    // The .gltf's size: a limit of exactly that lets it be written whole.
    ASSERT_EQ(VLR_SUCCESS, exportTo(directory() / "measure.gltf"));
    const rlim_t gltfSize = fs::file_size(directory() / "measure.gltf");
    ASSERT_GT(fs::file_size(directory() / "measure.bin"), gltfSize);
    fs::remove(directory() / "measure.gltf");
    fs::remove(directory() / "measure.bin");

    vlr_framebuffer frameBuffer = makeFrameBuffer(64, 64);
    const struct Case {
        const char* name;
        std::vector<std::string> oldFiles;
        rlim_t limit;  // where the save is cut short
        std::function<void(const fs::path&)> save;
    } cases[] = {
        {"the batch image",
         {"out.png"},
         16,
         [&](const fs::path& folder) {
             vlrFrameBufferSaveToFile(frameBuffer, (folder / "out.png").c_str());
         }},
        {"a .glb",
         {"scene.glb"},
         16,
         [&](const fs::path& folder) {
             exportTo(folder / "scene.glb");
         }},
        {"a .gltf, in its .gltf",
         {"scene.gltf", "scene.bin"},
         16,
         [&](const fs::path& folder) {
             exportTo(folder / "scene.gltf");
         }},
        {"a .gltf, in its .bin",
         {"scene.gltf", "scene.bin"},
         gltfSize,
         [&](const fs::path& folder) {
             exportTo(folder / "scene.gltf");
         }},
    };
    for (const Case& c : cases) {
        for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
            SCOPED_TRACE(std::string(c.name) + ", " + strsignal(signal));
            const fs::path folder = directory() / (std::string(c.name) + " " + std::to_string(signal));
            fs::create_directory(folder);
            std::map<std::string, std::string> before;
            for (const std::string& name : c.oldFiles) {
                before[name] = "the old " + name;
                std::ofstream(folder / name, std::ios::binary) << before[name];
            }
            const int status = runCutShort(signal, c.limit, [&] { c.save(folder); });
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "wait status " << status;
            EXPECT_EQ(contents(folder), before);
        }
    }
}

// Saves on several threads, a signal at some moment among them, whichever
// thread it lands on: the process ends by it and every file beside the
// targets is gone, while each target is whole.
TEST_F(SaveSignals, ASignalAmidSavesOnSeveralThreadsLeavesOnlyWholeFiles)
{
    constexpr int kThreads = 3;
    const std::string bytes(256 * 1024, 'w');
    for (int round = 0; round < 6; ++round) {
        const int signal = std::array<int, 3>{SIGINT, SIGTERM, SIGHUP}[round % 3];
        SCOPED_TRACE("round " + std::to_string(round) + ", " + strsignal(signal));
        const fs::path folder = directory() / ("round " + std::to_string(round));
        fs::create_directory(folder);
        std::fflush(nullptr);
        const pid_t child = ::fork();
        if (child == 0) {
            test_support::restoreDefaultSignals();
            ::alarm(20);
            std::vector<std::thread> threads;
            for (int i = 0; i < kThreads; ++i)
                threads.emplace_back([&, i] {
                    const std::string file = (folder / ("file" + std::to_string(i))).string();
                    for (;;) vlrsdk::FileReplacement::write(file, bytes.data(), bytes.size());
                });
            for (;;) exportTo(folder / "scene.gltf");
        }
        // Some saves done, others under way.
        while (!fs::exists(folder / "scene.gltf") || !fs::exists(folder / "file0"))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(3 * round));
        ::kill(child, signal);
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "wait status " << status;
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        std::vector<std::string> expected = {"scene.bin", "scene.gltf"};
        for (int i = 0; i < kThreads; ++i)
            if (fs::exists(folder / ("file" + std::to_string(i))))
                expected.push_back("file" + std::to_string(i));
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(names, expected);
        for (int i = 0; i < kThreads; ++i) {
            const fs::path file = folder / ("file" + std::to_string(i));
            if (fs::exists(file)) {
                EXPECT_EQ(fs::file_size(file), bytes.size());
            }
        }
    }
}

// A process forked while threads are within Holds has none of those
// threads: a signal ends it as it would have (its own temporary file
// removed first), and its next Hold begins, whichever Holds were open.
TEST(TemporaryFilesFork, AChildEndsByASignalWhateverHoldsWereOpenAtTheFork)
{
    const struct Case {
        const char* name;
        bool otherThreadHolds;
        bool forkingThreadHolds;
    } cases[] = {
        {"another thread's Hold", true, false},
        {"the forking thread's own Hold", false, true},
        {"both", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test_support::TemporaryDirectory folder("vlr_fork");
        std::atomic<bool> entered{false};
        std::atomic<bool> forked{false};
        std::thread other;
        if (c.otherThreadHolds) {
            other = std::thread([&] {
                const vlrsdk::TemporaryFiles::Hold hold;
                entered = true;
                while (!forked) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            });
            while (!entered) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        std::optional<vlrsdk::TemporaryFiles::Hold> own;
        if (c.forkingThreadHolds) own.emplace();
        std::fflush(nullptr);
        const pid_t child = ::fork();
        if (child == 0) {
            test_support::restoreDefaultSignals();
            // A Hold that never ends would keep the signal waiting.
            ::alarm(10);
            own.reset();
            const int fd = ::open(folder.path().c_str(), O_RDONLY | O_DIRECTORY);
            ::close(::openat(fd, "temporary", O_WRONLY | O_CREAT | O_EXCL, 0600));
            {
                const vlrsdk::TemporaryFiles::Hold hold;
                vlrsdk::TemporaryFiles::add(fd, "temporary");
            }
            ::kill(::getpid(), SIGTERM);
            {
                const vlrsdk::TemporaryFiles::Hold next;
            }
            ::_exit(0);
        }
        own.reset();
        forked = true;
        if (other.joinable()) other.join();
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "wait status " << status;
        EXPECT_FALSE(fs::exists(folder / "temporary"));
    }
}

}  // namespace
