// The pass counter against the renderer stand-in's call log, which this
// test program links: the counts, and a log that stays short however many
// passes are rendered.
#include <gtest/gtest.h>

#include "RenderPassCounter.h"
#include "vlrsdk/vlr_testing.h"

namespace host_test {
namespace {

class RenderPassCounterTest : public ::testing::Test {
protected:
    RenderPassCounterTest() { vlrTestReset(); }
    ~RenderPassCounterTest() override
    {
        vlrTestSetCallLogEnabled(0);
        vlrTestReset();
    }
};

// Calls without a context fail, and are logged all the same.
TEST_F(RenderPassCounterTest, CountsPassesAndTakesWhatItReadOutOfTheLog)
{
    vlr_host::RenderPassCounter passes;
    ASSERT_TRUE(passes.available());
    for (int poll = 0; poll < 50; ++poll) {
        for (int pass = 0; pass < 100; ++pass) vlrContextRender(nullptr);
        vlrContextResolveFrameBuffer(nullptr, nullptr, nullptr, 1);
        passes.poll();
        EXPECT_EQ(vlrTestCallCount(), 0u) << "poll " << poll;
    }
    EXPECT_EQ(passes.passesShown(), 5000u);
    EXPECT_FALSE(passes.passesSaved());
    EXPECT_EQ(passes.restarts(), 0u);
    vlrFrameBufferSaveToFile(nullptr, "out.png");
    vlrFrameBufferClear(nullptr);
    vlrContextRender(nullptr);
    passes.poll();
    EXPECT_EQ(passes.passesSaved(), 5000u);
    EXPECT_EQ(passes.passesShown(), 0u) << "cleared, not yet resolved";
    EXPECT_EQ(passes.restarts(), 1u) << "the clear started a new image";
}

}  // namespace
}  // namespace host_test
