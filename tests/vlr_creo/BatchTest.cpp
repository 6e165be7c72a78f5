/*
 * Checks that a render with an iteration limit ends the host session on the image request that
 * finds the limit reached, saving the image first when a save path is set. The fixture's
 * renderAndRequest sets the limit, starts a window, pushes a one-plate scene, waits for a number
 * of iterations and asks for one image. The tests then check the request's status, the saved file
 * and whether an end was requested. When the end or the save is made to fail, the batch stays open
 * and the next request tries again.
 */
#include "WindowTestSupport.h"
#include "tests/support/ToolkitCallLog.h"

using namespace window_test;

namespace {

class Batch : public WindowTest {
protected:
    // Renders until waitFor iterations are done, then asks for the image.
    creo_host::Image renderAndRequest(std::uint32_t limit, std::uint32_t waitFor)
    {
        // Set before startInCurrentWindow. The last test below changes both this option and the
        // running renderer's own limit once a window exists.
        addIn().m_options.m_maxIterationsCount = limit;
        const int id = startInCurrentWindow();
        Window* window = windowOf(id);
        EXPECT_NE(window, nullptr);
        creo_host::Scene scene;
        scene.view = smallView();
        scene.models = {
            creo_host::Model{L"PLATE", creo_host::identityMatrix(), {plainSurface(L"m")}, {}, {}}};
        EXPECT_FALSE(creo_host::firstFailure(creo_host::pushScene(id, scene)));
        // With waitFor equal to limit, the request finds the limit reached and the batch ends.
        // With waitFor 1 under a limit of 1000000, the request gets an ordinary frame.
        EXPECT_TRUE(waitForIterations(*window, waitFor));
        return creo_host::requestImage(id);
    }

    fs::path imagePath() const { return m_workdir.path() / "batch.png"; }
    static int windowId() { return vlr_creo::currentWindowId(); }
};

}  // namespace

TEST_F(Batch, ReachingTheLimitSavesTheImageAndEndsTheHost)
{
    addIn().m_options.m_saveImagePath = imagePath().wstring();
    const creo_host::Image image = renderAndRequest(3, 3);
    EXPECT_EQ(image.status, 0);
    EXPECT_TRUE(fs::exists(imagePath()));
    EXPECT_GT(fs::file_size(imagePath()), 0u);
    EXPECT_TRUE(creo_host::endRequested());
    // A pixel format of -1 and a third field of -1 show that no converted image came with the
    // request that ended the batch.
    EXPECT_EQ(image.pixelFormat, -1) << "the last request writes no outputs";
    EXPECT_EQ(image.third, -1);
}

TEST_F(Batch, WithoutAPathTheHostIsOnlyEnded)
{
    const creo_host::Image image = renderAndRequest(2, 2);
    EXPECT_EQ(image.status, 0);
    EXPECT_TRUE(creo_host::endRequested());
    EXPECT_FALSE(fs::exists(imagePath()));
}

TEST_F(Batch, BelowTheLimitNothingEnds)
{
    addIn().m_options.m_saveImagePath = imagePath().wstring();
    const creo_host::Image image = renderAndRequest(1000000, 1);
    // Below the limit, the request returns a converted RGB image as usual.
    EXPECT_EQ(image.pixelFormat, PRO_PIXEL_RGB);
    EXPECT_FALSE(creo_host::endRequested());
    EXPECT_FALSE(fs::exists(imagePath()));
}

TEST_F(Batch, AFailedEndRequestIsReportedAndTriedAgain)
{
    addIn().m_options.m_saveImagePath = imagePath().wstring();
    // Only the first ProEngineerEnd call fails. The request reports that status, and the error log
    // holds its name.
    creo_host::injectFailure("ProEngineerEnd", 1, PRO_TK_GENERAL_ERROR);
    const creo_host::Image image = renderAndRequest(1, 1);
    EXPECT_EQ(image.status, PRO_TK_GENERAL_ERROR);
    EXPECT_EQ(errors(), std::vector<std::string>{"PRO_TK_GENERAL_ERROR"});
    EXPECT_FALSE(creo_host::endRequested());
    // Removing the image here means that the existence check after the retry can only pass if
    // nothing was saved a second time.
    fs::remove(imagePath());

    // The render thread holds at the limit: no new frame comes, and the
    // next request ends the batch all the same, without saving again.
    EXPECT_EQ(creo_host::requestImage(windowId()).status, 0);
    EXPECT_TRUE(creo_host::endRequested());
    EXPECT_FALSE(fs::exists(imagePath()));
    // Two calls are expected: the one that failed and the retry.
    EXPECT_EQ(test_support::countToolkitCalls("ProEngineerEnd"), 2u);
}

TEST_F(Batch, AFailedSaveIsLoggedWithItsPathAndTriedAgain)
{
    addIn().m_options.m_saveImagePath = imagePath().wstring();
    // The first save fails with an I/O error. The request then reports -1, logs the path and holds
    // back the end, because there is no image yet.
    vlrTestInjectFailure("vlrFrameBufferSaveToFile", 1, VLR_ERROR_IO_ERROR, 1);
    const creo_host::Image image = renderAndRequest(1, 1);
    EXPECT_EQ(image.status, -1);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find(imagePath().string()), std::string::npos) << errors()[0];
    EXPECT_FALSE(creo_host::endRequested()) << "no end without the image";

    // The retry saves the image and only then ends the host.
    EXPECT_EQ(creo_host::requestImage(windowId()).status, 0);
    EXPECT_TRUE(fs::exists(imagePath()));
    EXPECT_TRUE(creo_host::endRequested());
}

TEST_F(Batch, ABatchEndsAfterTheHostRestartsRendering)
{
    // Around a push the host disables rendering, shows the view, asks for
    // one image and enables rendering again.
    const int id = startInCurrentWindow();
    Window* window = windowOf(id);
    ASSERT_NE(window, nullptr);
    // Disabling rendering stops the render thread. The iteration count it reached is the count of
    // the image the host shows.
    ASSERT_EQ(creo_host::callWindowRenderer(id, &ProARRendererCallbacks::renderingEnable, 0), 0);
    const std::uint64_t shown = window->viewPortRenderer()->iterations();
    ASSERT_GE(shown, 1u);
    EXPECT_EQ(creo_host::pushView(id, smallView()).at(0).status, 0);
    EXPECT_EQ(creo_host::requestImage(id).status, 0);
    EXPECT_FALSE(creo_host::endRequested());

    // Started again, the render thread counts from 0 and holds at a limit
    // equal to the count of the image shown.
    addIn().m_options.m_maxIterationsCount = static_cast<std::uint32_t>(shown);
    // Both limits are set: the option, and the limit of the renderer that already exists.
    window->viewPortRenderer()->setIterationLimit(shown);
    ASSERT_EQ(creo_host::callWindowRenderer(id, &ProARRendererCallbacks::renderingEnable, 1), 0);
    // The restarted thread counts from 0, so it reaches the limit after `shown` iterations. The
    // next request then ends the batch.
    ASSERT_TRUE(waitForIterations(*window, shown));
    EXPECT_EQ(creo_host::requestImage(id).status, 0);
    EXPECT_TRUE(creo_host::endRequested());
}
