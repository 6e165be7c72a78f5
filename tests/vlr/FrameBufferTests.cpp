/*
 * Exercises vlr::FrameBufferSysmem, which pairs an SDK frame buffer with an optional system-memory
 * copy of 16 bytes per pixel. Each test builds one on the Context made in SetUp, often clears the
 * SDK call log, and then checks four things. These are the sizes of both buffers, the m_revision
 * and m_copiedRevision counters that copyToBuffer reads and sets, the order of SDK calls in
 * resize, and that a failed resize or a disabled copy leaves width, height and handle consistent.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "RendererTestSupport.h"
#include "tests/support/SdkCallLog.h"
#include "tests/support/TemporaryDirectory.h"
#include "vlr/Context.h"
#include "vlr/Error.h"
#include "vlr/FrameBufferSysmem.h"
#include "vlr/Plugin.h"

namespace {

class FrameBufferTest : public vlrtest::SdkTest {
protected:
    void SetUp() override
    {
        SdkTest::SetUp();
        m_plugin = std::make_unique<vlr::Plugin>("Corvo64.dll");
        // The Context is made from the Plugin, so the Plugin must exist first.
        m_context = std::make_unique<vlr::Context>(*m_plugin, "", 16);
    }
    void TearDown() override
    {
        // The Context is released explicitly, before the base teardown runs, rather than later
        // when the members are destroyed.
        m_context.reset();
        SdkTest::TearDown();
    }

    std::unique_ptr<vlr::Plugin> m_plugin;
    std::unique_ptr<vlr::Context> m_context;
};

TEST_F(FrameBufferTest, HoldsFourFloatsPerPixel)
{
    vlr::FrameBufferSysmem pixel(*m_context, 1, 1);
    // One pixel of four components of four bytes each gives 16 bytes.
    EXPECT_EQ(pixel.buffer().size(), 16u);
    EXPECT_EQ(pixel.numComponents(), 4);
    EXPECT_EQ(pixel.componentType(), 3);

    vlr::FrameBufferSysmem frame(*m_context, 800, 600);
    // 800 × 600 pixels × 16 bytes = 7,680,000, and the SDK buffer must report the same size as the
    // host copy.
    EXPECT_EQ(frame.buffer().size(), 7'680'000u);
    EXPECT_EQ(frame.frameBuffer().bufferSize(), frame.buffer().size());
    EXPECT_EQ(frame.width(), 800u);
    EXPECT_EQ(frame.height(), 600u);
    EXPECT_EQ(frame.m_revision, 0u);
    EXPECT_EQ(frame.m_copiedRevision, 0u);
}

TEST_F(FrameBufferTest, WithoutSystemCopyNothingIsCopiedAtAnySize)
{
    // The renderer's accumulation buffer: read back by nobody, so it keeps
    // no 16 bytes a pixel in system memory.
    vlr::FrameBufferSysmem frame(*m_context, 64, 32, vlr::FrameBufferSysmem::SystemCopy::None);
    EXPECT_TRUE(frame.buffer().empty());
    EXPECT_EQ(frame.frameBuffer().bufferSize(), 16u * 64 * 32);
    frame.m_revision = 4;
    vlrTestClearCallLog();
    // With no system copy, copyToBuffer makes no SDK call, so m_copiedRevision stays 0 even though
    // m_revision is 4.
    frame.copyToBuffer();
    EXPECT_EQ(frame.m_copiedRevision, 0u);
    EXPECT_EQ(test_support::countSdkCalls("vlrFrameBufferGetInfo"), 0u);
    frame.resize(128, 16);
    EXPECT_TRUE(frame.buffer().empty());
    EXPECT_EQ(frame.width(), 128u);
    EXPECT_EQ(frame.frameBuffer().bufferSize(), 16u * 128 * 16);
}

TEST_F(FrameBufferTest, CopyRecordsTheRevisionItCopied)
{
    vlr::FrameBufferSysmem frame(*m_context, 4, 2);
    frame.m_revision = 7;
    vlrTestClearCallLog();
    frame.copyToBuffer();
    EXPECT_EQ(frame.m_copiedRevision, 7u);
    EXPECT_EQ(frame.m_revision, 7u);
    EXPECT_EQ(test_support::countSdkCalls("vlrFrameBufferGetInfo"), 3u);  // size check, size, data
}

TEST_F(FrameBufferTest, ResizeMakesTheNewBufferBeforeDeletingTheOld)
{
    vlr::FrameBufferSysmem frame(*m_context, 4, 4);
    frame.m_revision = 3;
    frame.m_copiedRevision = 2;
    vlrTestClearCallLog();
    // Resize creates the new SDK buffer before deleting the old one and leaves both revision
    // counters untouched.
    frame.resize(5, 3);
    EXPECT_EQ(frame.width(), 5u);
    EXPECT_EQ(frame.height(), 3u);
    EXPECT_EQ(frame.buffer().size(), 16u * 5 * 3);
    EXPECT_EQ(frame.frameBuffer().bufferSize(), frame.buffer().size());
    EXPECT_EQ(frame.m_revision, 3u);
    EXPECT_EQ(frame.m_copiedRevision, 2u);
    const auto names = test_support::sdkCallNames();
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ(names[0], "vlrContextCreateFrameBuffer");
    EXPECT_EQ(names[1], "vlrObjectDelete");
}

TEST_F(FrameBufferTest, FailedResizeKeepsTheOldBufferConsistent)
{
    vlr::FrameBufferSysmem frame(*m_context, 4, 4);
    void* const before = frame.frameBuffer().handle();
    // The frame buffer creation inside resize fails with status -3, so resize throws while the old
    // handle, size and host buffer still agree, and a later copy works.
    vlrTestInjectFailure("vlrContextCreateFrameBuffer", 1, -3, 1);
    EXPECT_THROW(frame.resize(8, 8), vlr::Error);
    EXPECT_EQ(frame.width(), 4u);
    EXPECT_EQ(frame.height(), 4u);
    EXPECT_EQ(frame.buffer().size(), 16u * 4 * 4);
    EXPECT_EQ(frame.frameBuffer().handle(), before);
    EXPECT_NO_THROW(frame.copyToBuffer());
}

TEST_F(FrameBufferTest, SavesAnImageFile)
{
    vlr::FrameBufferSysmem frame(*m_context, 2, 2);
    const test_support::TemporaryDirectory directory;
    const auto path = directory / "framebuffer-save.png";
    // Success returns true, while a path that cannot be written throws vlr::Error instead of
    // returning false.
    EXPECT_TRUE(frame.saveToFile(path.wstring()));
    EXPECT_TRUE(std::filesystem::exists(path));

    EXPECT_THROW(frame.saveToFile(L"/no/such/directory/image.png"), vlr::Error);
}

}  // namespace
