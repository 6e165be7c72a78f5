// vlr_host under an address-space limit (`ulimit -v`), a limit on the
// account's processes (`ulimit -u`) and one on open files (`ulimit -n`):
// running out of memory, threads or descriptors anywhere, in the add-in or
// in the renderer, ends the run soon with status 3 and the cause, never with
// a hang or an abort; a run that ends 0 reports no failure.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <regex>

#include "HostTestSupport.h"

namespace host_test {
namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

TEST(MemoryLimitTest, TheSampleEndsSoonWithItsCauseUnderEveryLimit)
{
    // The sanitizers reserve terabytes of address space at start.
    if (kSanitized) GTEST_SKIP() << "an address-space limit cannot work under a sanitizer";
    const std::filesystem::path sample =
        std::filesystem::path(VLR_TEST_SOURCE_DIR) / "examples" / "workbench.gltf";
    // Limits that once hung the run (the renderer's release waiting for
    // worker threads never started) or aborted it (a worker thread's start
    // failing inside oneTBB), and those that ran out more gently.
    // From 150 MB a first render thread ran short and a restarted one drew
    // the image: the run ended 0 saying that rendering had stopped.
    for (int megabytes = 150; megabytes <= 400; megabytes += 10) {
        SCOPED_TRACE(std::to_string(megabytes) + " MB");
        const TemporaryDirectory dir;
        HostProcess host({"--profile", (dir / "profile").string(), "--size", "64x48", "--iterations", "4",
                          sample.string(), "out.png"},
                         dir.path(), {}, 0, std::uint64_t(megabytes) << 20);
        const RunResult run = host.finish(std::chrono::seconds(60));
        if (run.exitCode == 0) {
            EXPECT_EQ(run.err.find("Rendering stopped"), std::string::npos) << run.err;
            continue;
        }
        EXPECT_EQ(run.exitCode, 3) << run.err;
        EXPECT_TRUE(std::regex_search(run.err,
                                      std::regex("Out of system memory|out of memory|cannot start .*thread")))
            << run.err;
    }
}

// Whether an account of no group of the file's may read it: the file and
// every folder on its way open to others.
bool othersMayRead(const std::filesystem::path& file)
{
    std::error_code error;
    const std::filesystem::path whole = std::filesystem::canonical(file, error);
    if (error) return false;
    for (std::filesystem::path at = whole;; at = at.parent_path()) {
        const std::filesystem::perms needed =
            at == whole ? std::filesystem::perms::others_read : std::filesystem::perms::others_exec;
        if ((std::filesystem::status(at, error).permissions() & needed) == std::filesystem::perms::none ||
            error)
            return false;
        if (at == at.root_path()) return true;
    }
}

// The account's process limit counts its threads. A run needs three: the
// program, its session process and the add-in's render thread; the
// renderer's workers are as many as can start, none at the least, however
// many cores the machine has. So every limit from 3 up renders the image,
// and one below ends with 3 and its cause. Limits of 6, 8 and 12 aborted
// the run inside oneTBB.
TEST(MemoryLimitTest, AProcessLimitNeverAbortsTheRun)
{
    if (kSanitized) GTEST_SKIP() << "the sanitizers' own threads change what a process limit leaves";
    // Root is not held to RLIMIT_NPROC, and an ordinary account's limit
    // counts all its processes, in other programs too.
    if (geteuid() != 0)
        GTEST_SKIP() << "a process limit needs an account of the run's own, which only root can switch to";
    const std::filesystem::path sample =
        std::filesystem::path(VLR_TEST_SOURCE_DIR) / "examples" / "workbench.gltf";
    const std::filesystem::path program = VLR_HOST_PROGRAM;
    for (const std::filesystem::path& file :
         {program, program.parent_path().parent_path() / "lib" / "vlr_creo.so", sample})
        if (!othersMayRead(file))
            GTEST_SKIP() << "another account cannot read " << file << " (a folder on its way is private)";
    // An account no one else uses: its processes are the run's.
    const uid_t user = 54000 + static_cast<uid_t>(getpid() % 1000);
    constexpr int kProcessesARunNeeds = 3;
    for (int processes : {2, 3, 4, 6, 8, 12, 16, 24, 64}) {
        SCOPED_TRACE("ulimit -u " + std::to_string(processes));
        const TemporaryDirectory dir;
        std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
        HostProcess host({"--profile", (dir / "profile").string(), "--size", "64x48", "--iterations", "4",
                          sample.string(), "out.png"},
                         dir.path(), {}, 0, 0, ProcessLimits{std::uint64_t(processes), 0, user});
        const RunResult run = host.finish(std::chrono::seconds(60));
        if (processes >= kProcessesARunNeeds) {
            EXPECT_EQ(run.exitCode, 0) << run.err;
            EXPECT_TRUE(std::filesystem::is_regular_file(dir / "out.png"));
            EXPECT_EQ(run.err.find("Rendering stopped"), std::string::npos) << run.err;
            continue;
        }
        EXPECT_EQ(run.exitCode, 3) << run.err;
        EXPECT_TRUE(
            std::regex_search(run.err, std::regex("cannot start .*: Resource temporarily unavailable")))
            << run.err;
    }
}

// Too few descriptors to start or to log ended the run with 6, with 3 and
// no cause, or with 2 (PRO_TK_CANT_OPEN).
TEST(MemoryLimitTest, AnOpenFileLimitEndsTheRunWithItsCause)
{
    if (kSanitized) GTEST_SKIP() << "the sanitizers open files of their own";
    const std::filesystem::path sample =
        std::filesystem::path(VLR_TEST_SOURCE_DIR) / "examples" / "workbench.gltf";
    for (int files : {4, 5, 6, 7, 8, 9, 12}) {
        SCOPED_TRACE("ulimit -n " + std::to_string(files));
        const TemporaryDirectory dir;
        HostProcess host({"--profile", (dir / "profile").string(), "--size", "64x48", "--iterations", "4",
                          sample.string(), "out.png"},
                         dir.path(), {}, 0, 0, ProcessLimits{0, std::uint64_t(files), 0});
        const RunResult run = host.finish(std::chrono::seconds(60));
        if (files < 9) {
            EXPECT_EQ(run.exitCode, 3) << run.err;
            EXPECT_TRUE(std::regex_search(
                run.err,
                std::regex("vlr_host: too many open files: the limit on open files \\(ulimit -n\\) is " +
                           std::to_string(files) + " and 3 are open at the start; a run needs 9")))
                << run.err;
            EXPECT_FALSE(std::filesystem::exists(dir / "profile")) << "refused before anything starts";
        } else {
            EXPECT_EQ(run.exitCode, 0) << run.err;
            EXPECT_TRUE(std::filesystem::is_regular_file(dir / "out.png"));
        }
    }
}

}  // namespace
}  // namespace host_test
