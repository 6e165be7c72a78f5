// vlr_host under an address-space limit (`ulimit -v`): running out of
// memory or threads anywhere, in the add-in or in the renderer, ends the
// run soon with status 3 and the cause, never with a hang or an abort.
#include <gtest/gtest.h>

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
    for (int megabytes = 200; megabytes <= 400; megabytes += 10) {
        SCOPED_TRACE(std::to_string(megabytes) + " MB");
        const TemporaryDirectory dir;
        HostProcess host({"--profile", (dir / "profile").string(), "--size", "64x48", "--iterations", "4",
                          sample.string(), "out.png"},
                         dir.path(), {}, 0, std::uint64_t(megabytes) << 20);
        const RunResult run = host.finish(std::chrono::seconds(60));
        if (run.exitCode == 0) continue;
        EXPECT_EQ(run.exitCode, 3) << run.err;
        EXPECT_TRUE(std::regex_search(run.err,
                                      std::regex("Out of system memory|out of memory|cannot start .*thread")))
            << run.err;
    }
}

}  // namespace
}  // namespace host_test
