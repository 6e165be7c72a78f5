#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>
#include <thread>

#include "RendererTestSupport.h"
#include "tests/support/SdkCallLog.h"
#include "tests/support/TemporaryDirectory.h"
#include "vlr/DataScene.h"
#include "vlr/Error.h"
#include "vlr/RendererThreaded.h"

namespace {

using namespace std::chrono_literals;
using test_support::callName;
using test_support::sdkCalls;

// Waits (polling) for `done`; false after a generous limit, so a broken
// render thread fails the test instead of hanging it.
bool waitFor(const std::function<bool()>& done)
{
    const auto limit = std::chrono::steady_clock::now() + 60s;
    while (!done()) {
        if (std::chrono::steady_clock::now() > limit) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

class RendererThreadedTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        vlrTestReset();
        vlrTestSetCallLogEnabled(0);
        m_liveBefore = vlrTestLiveObjectCount();
        m_plugin = std::make_unique<vlr::Plugin>("Corvo64.dll");
        m_renderer = std::make_unique<vlr::RendererThreaded>(*m_plugin,
                                                             vlr::RendererSettings(16, 0.02, 8, 16, 16, ""));
    }
    void TearDown() override
    {
        m_renderer.reset();
        EXPECT_EQ(vlrTestLiveObjectCount(), m_liveBefore);
        vlrTestReset();
    }

    bool waitForIterations(std::uint64_t count)
    {
        return waitFor([&] { return m_renderer->iterations() >= count; });
    }

    // A plate facing the camera under a point light: every pixel it covers
    // is lit after one pass.
    static vlr::DataScene litPlate()
    {
        vlr::DataScene scene;
        scene.scale = 1.0;
        scene.camera.eye = {0, 0, 6};
        scene.camera.up = {0, 1, 0};
        vlr::DataShape& plate = scene.shapes[L"plate__0"];
        plate.vertecies = {{-5, -5, 0}, {5, -5, 0}, {5, 5, 0}, {-5, 5, 0}};
        plate.normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
        plate.indices = {0, 1, 2, 0, 2, 3};
        scene.lightsPoint[L"lamp"].transform(2, 3) = 6.0f;
        scene.lightsPoint[L"lamp"].radiantPower = {200, 200, 200};
        return scene;
    }

    // The brightest colour component of the frame in system memory.
    float brightestInFrame()
    {
        std::lock_guard<std::mutex> lock(m_renderer->m_frameBufferMutex);
        const std::vector<std::uint8_t>& bytes = m_renderer->m_renderer.m_outputFrameBuffer.buffer();
        std::vector<float> pixels(bytes.size() / sizeof(float));
        std::memcpy(pixels.data(), bytes.data(), pixels.size() * sizeof(float));
        float brightest = 0.0f;
        for (std::size_t i = 0; i < pixels.size(); i += 4)
            brightest = std::max({brightest, pixels[i], pixels[i + 1], pixels[i + 2]});
        return brightest;
    }

    // Renders hundreds of passes: keep the trace records out of memory.
    vlrtest::LogCapture m_log{vlrtest::Severity::warning};
    std::size_t m_liveBefore = 0;
    std::unique_ptr<vlr::Plugin> m_plugin;
    std::unique_ptr<vlr::RendererThreaded> m_renderer;
};

TEST_F(RendererThreadedTest, StopWithoutStartDoesNothing)
{
    vlrTestSetCallLogEnabled(1);
    vlrTestClearCallLog();
    m_renderer->stop();
    EXPECT_FALSE(m_renderer->m_started);
    EXPECT_EQ(vlrTestCallCount(), 0u);
    EXPECT_EQ(m_renderer->iterations(), 0u);
}

TEST_F(RendererThreadedTest, SecondStartChangesNothing)
{
    m_renderer->start();
    const auto thread = m_renderer->renderThread().get_id();
    ASSERT_TRUE(waitForIterations(3));
    m_renderer->start();
    EXPECT_EQ(m_renderer->renderThread().get_id(), thread);
    EXPECT_GE(m_renderer->iterations(), 3u);
    m_renderer->stop();
    EXPECT_FALSE(m_renderer->m_started);
    EXPECT_FALSE(m_renderer->renderThread().joinable());
}

TEST_F(RendererThreadedTest, StopRightAfterStartFinishesACycleAndRestartResetsTheCount)
{
    m_renderer->start();
    m_renderer->stop();
    EXPECT_GE(m_renderer->iterations(), 1u);

    m_renderer->start();
    ASSERT_TRUE(waitForIterations(5));
    m_renderer->stop();
    EXPECT_GE(m_renderer->iterations(), 5u);

    // The restarted thread ends itself at its second pass: one cycle counted.
    vlrTestInjectFailure("vlrContextRender", 2, -3, 1);
    m_renderer->start();
    ASSERT_TRUE(waitFor([&] { return m_renderer->lastError() != nullptr; }));
    EXPECT_EQ(m_renderer->iterations(), 1u);
    m_renderer->stop();
    m_renderer->stop();  // stopped already: nothing
    EXPECT_FALSE(m_renderer->m_started);
}

TEST_F(RendererThreadedTest, CameraChangeClearsAndRendersTwoPassesInOneCycle)
{
    m_renderer->start();
    ASSERT_TRUE(waitForIterations(2));
    vlrTestClearCallLog();
    vlrTestSetCallLogEnabled(1);
    const std::uint64_t before = m_renderer->iterations();
    vlr::DataScene scene;
    scene.camera.focalLength = 50.0;
    m_renderer->updateCamera(scene);
    ASSERT_TRUE(waitForIterations(before + 3));
    m_renderer->stop();

    // Reduce the log to the loop's steps.
    std::vector<std::string> steps;
    for (const std::string& call : sdkCalls()) {
        const std::string name = callName(call);
        if (name == "vlrFrameBufferClear" || name == "vlrCameraSetFocalLength" ||
            name == "vlrContextRender" || name == "vlrFrameBufferGetInfo") {
            if (name == "vlrFrameBufferGetInfo" && !steps.empty() && steps.back() == "copy") continue;
            steps.push_back(name == "vlrFrameBufferGetInfo" ? "copy" : name);
        }
    }
    const auto camera = std::find(steps.begin(), steps.end(), "vlrCameraSetFocalLength");
    ASSERT_NE(camera, steps.end());
    ASSERT_GE(camera - steps.begin(), 2);
    ASSERT_GE(steps.end() - camera, 4);
    EXPECT_EQ(*(camera - 2), "vlrFrameBufferClear");
    EXPECT_EQ(*(camera - 1), "vlrFrameBufferClear");
    EXPECT_EQ(*(camera + 1), "vlrContextRender");
    EXPECT_EQ(*(camera + 2), "vlrContextRender");
    EXPECT_EQ(*(camera + 3), "copy");
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "vlrCameraSetFocalLength"), 1);
}

TEST_F(RendererThreadedTest, ErrorOnTheRenderThreadStopsItAndReachesTheHost)
{
    vlrTestInjectFailure("vlrContextRender", 3, -3, 1);
    m_renderer->start();
    ASSERT_TRUE(waitFor([&] { return m_renderer->lastError() != nullptr; }));
    const std::uint64_t iterations = m_renderer->iterations();
    EXPECT_EQ(iterations, 2u);
    try {
        std::rethrow_exception(m_renderer->lastError());
    } catch (const vlr::Error& e) {
        EXPECT_EQ(e.status(), -3);
    }
    // The host side logs it when it reports it.
    EXPECT_EQ(m_log.count(vlrtest::Severity::error, "Rendering stopped: Out of video memory"), 0u);
    m_renderer->stop();
    EXPECT_EQ(m_renderer->iterations(), iterations);
    EXPECT_NE(m_renderer->takeError(), nullptr);
    EXPECT_EQ(m_renderer->takeError(), nullptr) << "taken once";

    // Started again, it runs and has no error.
    m_renderer->start();
    ASSERT_TRUE(waitForIterations(3));
    EXPECT_EQ(m_renderer->lastError(), nullptr);
    m_renderer->stop();
}

TEST_F(RendererThreadedTest, StartAfterAnErrorRendersAgain)
{
    vlrTestInjectFailure("vlrContextRender", 2, -3, 1);
    m_renderer->start();
    ASSERT_TRUE(waitFor([&] { return m_renderer->lastError() != nullptr; }));
    // Without a stop in between, as the host's start command and enable
    // callback do.
    m_renderer->start();
    EXPECT_EQ(m_renderer->lastError(), nullptr);
    ASSERT_TRUE(waitForIterations(3));
    EXPECT_EQ(m_renderer->lastError(), nullptr);
    m_renderer->stop();
    // No one took the error: it failed no image the host was shown.
    EXPECT_TRUE(m_log.messages(vlrtest::Severity::error).empty());
    EXPECT_EQ(m_log.count(vlrtest::Severity::warning,
                          "Rendering had stopped and starts again: Out of video memory"),
              1u);
}

TEST_F(RendererThreadedTest, AnErrorNoOneTookIsLoggedWhenTheObjectGoes)
{
    vlrTestInjectFailure("vlrContextRender", 2, -3, 1);
    m_renderer->start();
    ASSERT_TRUE(waitFor([&] { return m_renderer->lastError() != nullptr; }));
    m_renderer.reset();
    EXPECT_EQ(m_log.count(vlrtest::Severity::error, "Rendering stopped: Out of video memory"), 1u);
}

TEST_F(RendererThreadedTest, SavingAndExportingWaitForThePassInProgress)
{
    const test_support::TemporaryDirectory directory;
    const auto path = directory / "threaded-save.png";
    const auto gltf = directory / "threaded.gltf";
    for (int which = 0; which < 2; ++which) {
        std::unique_lock<std::mutex> pass(m_renderer->renderMutex());
        auto done = std::async(std::launch::async, [&] {
            if (which == 0)
                m_renderer->saveFrameBuffer(path.wstring());
            else
                m_renderer->exportGltf(gltf.wstring());
        });
        EXPECT_EQ(done.wait_for(100ms), std::future_status::timeout);
        pass.unlock();
        EXPECT_NO_THROW(done.get());
    }
    EXPECT_TRUE(std::filesystem::exists(path));
}

TEST_F(RendererThreadedTest, HostEditsWhileRendering)
{
    vlr::DataScene scene;
    vlr::DataShape& mesh = scene.shapes[L"part__0"];
    mesh.vertecies = {{-1, -1, -5}, {1, -1, -5}, {0, 1, -5}};
    mesh.indices = {0, 1, 2};
    mesh.materialName = L"paint";
    scene.materialxNodes[L"paint"].double4Values[0x100] = {0.8, 0.2, 0.2, 1.0};
    scene.lightsPoint[L"lamp"].radiantPower = {10, 10, 10};
    m_renderer->update(scene);
    m_renderer->start();

    const std::uint32_t sizes[][2] = {{16, 16}, {8, 12}, {20, 4}, {1, 1}, {16, 9}};
    std::uint64_t last = 0;
    for (int round = 0; round < 60; ++round) {
        const auto& size = sizes[round % 5];
        m_renderer->resizeFrameBuffer(size[0], size[1]);
        if (round % 3 == 0) {
            mesh.vertecies[2][1] = 1.0f + 0.01f * static_cast<float>(round);
            scene.lightsPoint[L"lamp"].radiantPower[0] = round;
            m_renderer->update(scene);
        }
        scene.camera.eye = {0.0, 0.0, static_cast<double>(round)};
        m_renderer->updateCamera(scene);
        {
            // What the host side reads while it converts a frame.
            std::lock_guard<std::mutex> lock(m_renderer->m_frameBufferMutex);
            const vlr::FrameBufferSysmem& output = m_renderer->m_renderer.m_outputFrameBuffer;
            ASSERT_EQ(output.buffer().size(), 16u * output.width() * output.height());
        }
        EXPECT_EQ(m_renderer->width(), size[0]);
        EXPECT_EQ(m_renderer->height(), size[1]);
        const std::uint64_t now = m_renderer->iterations();
        EXPECT_GE(now, last);
        last = now;
    }
    ASSERT_TRUE(waitForIterations(last + 2));
    m_renderer->stop();
    EXPECT_EQ(m_renderer->lastError(), nullptr);
    EXPECT_TRUE(m_log.records().empty());
}

TEST_F(RendererThreadedTest, ImageHoldsAtTheIterationLimitUntilItRestarts)
{
    m_renderer->setIterationLimit(3);
    m_renderer->start();
    ASSERT_TRUE(waitFor([&] { return m_renderer->imageIterations() >= 3; }));
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(m_renderer->imageIterations(), 3u);
    EXPECT_EQ(m_renderer->iterations(), 3u);

    // A new scene restarts the image, and with it the count of its passes,
    // while the count since the start goes on. Its first cycle renders two
    // passes, since the first pass after a restart resolves nothing.
    vlrTestClearCallLog();
    vlrTestSetCallLogEnabled(1);
    vlr::DataScene scene;
    m_renderer->update(scene);
    // The render thread may already have resolved any of the new image's
    // cycles (an empty scene renders in no time, and the host may wait for
    // a core): that the image restarted shows in the count since the start,
    // which a held image never raises.
    ASSERT_TRUE(waitFor([&] { return m_renderer->imageIterations() >= 3; }));
    std::this_thread::sleep_for(50ms);
    vlrTestSetCallLogEnabled(0);
    EXPECT_EQ(m_renderer->imageIterations(), 3u);
    EXPECT_EQ(m_renderer->iterations(), 6u);
    const std::vector<std::string> calls = sdkCalls();
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                            [](const std::string& call) { return callName(call) == "vlrContextRender"; }),
              4);

    // So does a camera change.
    m_renderer->updateCamera(scene);
    ASSERT_TRUE(waitForIterations(9));
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(m_renderer->imageIterations(), 3u);
    m_renderer->stop();
    EXPECT_EQ(m_renderer->lastError(), nullptr);
}

TEST_F(RendererThreadedTest, AResizeRestartsTheImageLikeANewScene)
{
    m_renderer->setIterationLimit(1);
    m_renderer->update(litPlate());
    m_renderer->start();
    ASSERT_TRUE(waitFor([&] { return m_renderer->imageIterations() >= 1; }));
    EXPECT_GT(brightestInFrame(), 0.0f);
    const std::uint64_t serial = m_renderer->frameSerial();

    // The render thread holds at the limit; the resize clears the buffers.
    ASSERT_TRUE(m_renderer->resizeFrameBuffer(8, 8));
    EXPECT_EQ(m_renderer->imageIterations(), 0u);
    ASSERT_TRUE(waitFor([&] { return m_renderer->imageIterations() >= 1; }));
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(m_renderer->imageIterations(), 1u) << "held at the limit again";
    EXPECT_GT(m_renderer->frameSerial(), serial);
    EXPECT_GT(brightestInFrame(), 0.0f) << "the one counted pass is in the frame, not a cleared buffer";
    m_renderer->stop();
}

TEST_F(RendererThreadedTest, ACountedFrameHoldsItsImageWhileTheHostRestartsIt)
{
    // Scene updates in quick succession land between the two passes of a
    // restart cycle now and then; such a cycle must not count a frame.
    const vlr::DataScene scene = litPlate();
    m_renderer->update(scene);
    m_renderer->start();
    for (int round = 0; round < 200; ++round) {
        m_renderer->update(scene);
        // Staggered, so that the second update meets the cycle at
        // different points.
        std::this_thread::sleep_for(std::chrono::microseconds(10 * (round % 50)));
        m_renderer->update(scene);
        // Looked at as soon as a frame counts (no sleep), before the next
        // cycle could cover a wrong one up.
        const auto limit = std::chrono::steady_clock::now() + 60s;
        while (m_renderer->imageIterations() < 1) {
            ASSERT_LT(std::chrono::steady_clock::now(), limit);
            std::this_thread::yield();
        }
        ASSERT_GT(brightestInFrame(), 0.0f) << "round " << round;
    }
    m_renderer->stop();
}

TEST_F(RendererThreadedTest, DestroyingARunningObjectJoinsItsThread)
{
    m_renderer->start();
    ASSERT_TRUE(waitForIterations(1));
    m_renderer.reset();
    EXPECT_EQ(vlrTestLiveObjectCount(), m_liveBefore);
}

}  // namespace
