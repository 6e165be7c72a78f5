/*
 * Tests how the window hands rendered frames to the host as images, and what happens when that
 * goes wrong. A frame is converted only when the renderer has a newer frame serial than the last
 * one converted. A view the renderer cannot resize to gets a zeroed image of the view's size. A
 * stop and start rebuilds the renderer from the window's own scene. A render-thread error is
 * reported once, and not at all for images rendered after a restart, while malformed requests
 * return -1 and log errors. The WindowImage fixture's startWithScene starts rendering in the
 * current window and pushes a one-plate scene with a point light, keeping the window id in m_id
 * for the host calls.
 */
#include <algorithm>

#include "WindowTestSupport.h"

using namespace window_test;

namespace {

class WindowImage : public WindowTest {
protected:
    // A rendering window with a pushed scene.
    Window& startWithScene()
    {
        // Starts rendering in the current window; m_id keeps the id for the requestImage and
        // pushScene calls.
        m_id = startInCurrentWindow();
        Window* window = windowOf(m_id);
        EXPECT_NE(window, nullptr);
        creo_host::Scene scene;
        scene.view = smallView();
        scene.models = {
            creo_host::Model{L"PLATE", creo_host::identityMatrix(), {plainSurface(L"m")}, {}, {}}};
        scene.lights = {creo_host::Light{
            PRO_AR_LIGHT_POINT, L"lamp", {1, 1, 1}, 1.0, 45.0, true, {0, 0, 300}, {0, 0, 0}, L"", 0.0}};
        EXPECT_FALSE(creo_host::firstFailure(creo_host::pushScene(m_id, scene)));
        return *window;
    }

    int m_id = 0;
};

}  // namespace

TEST_F(WindowImage, ASecondRequestWithoutANewPassConvertsNothing)
{
    Window& window = startWithScene();
    // Stopping after two iterations freezes frameSerial, so the second request cannot see a newer
    // frame.
    ASSERT_TRUE(waitForIterations(window, 2));
    window.viewPortRenderer()->stop();

    const creo_host::Image first = creo_host::requestImage(m_id);
    EXPECT_EQ(first.status, 0);
    EXPECT_EQ(first.pixelFormat, PRO_PIXEL_RGB);
    EXPECT_EQ(first.third, 2);
    EXPECT_EQ(first.fourth, 1);
    EXPECT_TRUE(first.released);
    ASSERT_EQ(first.pixels.size(), 32u * 24u * 3u);
    // lastIterations records the serial of the frame last converted; after the first request it
    // equals the renderer's current serial.
    EXPECT_EQ(window.lastIterations(), window.viewPortRenderer()->frameSerial());

    // Marks the image: a conversion would overwrite the mark.
    window.creoFrameBuffer().imageBytes()[0] = 42;
    const creo_host::Image second = creo_host::requestImage(m_id);
    EXPECT_EQ(second.status, 0);
    // A pixelFormat of -1 means the request wrote no format, and pixels[0] still being 42 shows
    // nothing was converted.
    EXPECT_EQ(second.pixelFormat, -1) << "not written without a new frame";
    EXPECT_EQ(second.third, 2);
    EXPECT_EQ(second.fourth, 1);
    EXPECT_EQ(second.pixels[0], 42);
    EXPECT_TRUE(errors().empty()) << ::testing::PrintToString(errors());
}

TEST_F(WindowImage, AViewTheRendererCannotTakeGetsABlankImageOfTheWindowsSize)
{
    m_id = startInCurrentWindow();
    Window& window = *windowOf(m_id);
    ASSERT_TRUE(waitForIterations(window, 1));
    // The first view, larger than the first frames, and the renderer cannot
    // make frame buffers of its size.
    const std::uint32_t firstWidth = window.viewPortRenderer()->width();
    creo_host::View view = smallView();
    // The view is 64 pixels wider than the renderer's first frames, and the injected failure makes
    // creating a frame buffer of that size fail.
    view.width = static_cast<int>(firstWidth) + 64;
    view.height = 48;
    vlrTestInjectFailure("vlrContextCreateFrameBuffer", 1, VLR_ERROR_OUT_OF_VIDEO_MEMORY, 1);
    EXPECT_NE(creo_host::pushView(m_id, view).at(0).status, 0) << "the failed resize is reported here";
    // The failed resize leaves the renderer at its old width.
    EXPECT_EQ(window.viewPortRenderer()->width(), firstWidth);

    // The host reads the view's pixels from what it is handed.
    const std::size_t viewPixels = static_cast<std::size_t>(view.width) * 48u;
    // With a first width of 32, say, the view is 96 by 48: 4608 pixels, which the window's buffer
    // must hold.
    ASSERT_GE(window.creoFrameBuffer().buffer().size(), viewPixels);
    window.creoFrameBuffer().imageBytes()[0] = 42;
    const creo_host::Image blank = creo_host::requestImage(m_id);
    EXPECT_EQ(blank.status, 0);
    EXPECT_EQ(blank.pixelFormat, PRO_PIXEL_RGB);
    // That same view gives 4608 × 3 = 13824 bytes, all zero, so the 42 mark was overwritten by the
    // blank image.
    ASSERT_EQ(blank.pixels.size(), viewPixels * 3u);
    EXPECT_TRUE(std::all_of(blank.pixels.begin(), blank.pixels.end(), [](std::uint8_t b) { return b == 0; }));

    // Once the renderer takes the size, frames are converted again.
    m_log.clear();
    EXPECT_EQ(creo_host::pushView(m_id, view).at(0).status, 0);
    EXPECT_EQ(window.viewPortRenderer()->width(), static_cast<std::uint32_t>(view.width));
    const std::uint64_t converted = window.lastIterations();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Waits up to 60 seconds for a frame newer than the one last converted, so the next request
    // has something to convert.
    while (window.viewPortRenderer()->frameSerial() == converted &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const creo_host::Image image = creo_host::requestImage(m_id);
    EXPECT_EQ(image.status, 0);
    EXPECT_NE(window.lastIterations(), converted);
    EXPECT_TRUE(errors().empty()) << ::testing::PrintToString(errors());
}

TEST_F(WindowImage, StopAndStartAgainRendersTheWindowsScene)
{
    Window& window = startWithScene();
    ASSERT_TRUE(waitForIterations(window, 1));
    // stopRender unbinds the renderer from the window in the host.
    ASSERT_EQ(addIn().callWindow(nullptr, &Window::stopRender), 0);
    EXPECT_FALSE(creo_host::rendererBound(m_id));

    // The host binds the window again and initialises it anew; it pushes
    // no scene with that.
    ASSERT_EQ(addIn().callWindow(nullptr, &Window::startRender), 0);
    // The same Window object is reused: its scene survives the stop.
    ASSERT_EQ(windowOf(m_id), &window);
    EXPECT_TRUE(creo_host::rendererBound(m_id));
    const vlr::CoreScene& core = window.viewPortRenderer()->m_renderer.core();
    // No scene is pushed after the start, so the plate and the lamp can only come from the
    // window's kept scene.
    EXPECT_EQ(core.shapes.count(L"PLATE__0"), 1u) << "the new renderer has the window's scene";
    EXPECT_EQ(core.lightsPoint.count(L"lamp"), 1u);
    ASSERT_TRUE(waitForIterations(window, 1));
    EXPECT_TRUE(errors().empty()) << ::testing::PrintToString(errors());
}

TEST_F(WindowImage, ARenderThreadErrorIsReportedOnce)
{
    vlrTestInjectFailure("vlrContextRender", 1, -18, 0);
    Window& window = startWithScene();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Waits up to 30 seconds for the injected render failure to show up as lastError.
    while (!window.viewPortRenderer()->lastError() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    m_log.clear();

    // The first request after the failure returns -1 and logs two messages: "Rendering stopped"
    // with the reason, then the reason alone.
    EXPECT_EQ(creo_host::requestImage(m_id).status, -1);
    EXPECT_EQ(errors(), (std::vector<std::string>{"Rendering stopped: Internal error", "Internal error"}));
    const creo_host::Image next = creo_host::requestImage(m_id);
    // The next request succeeds: the error is reported only once.
    EXPECT_EQ(next.status, 0) << "the host is not told again at every frame";
    EXPECT_EQ(next.third, 2);
}

// A render thread that fails while the host holds rendering to push its
// scene (a shortage that has passed by the next start, say) failed no image
// the host was shown: the image rendered after the push reports nothing.
TEST_F(WindowImage, ARenderThreadErrorBeforeARestartIsNoErrorOfTheImage)
{
    vlrTestInjectFailure("vlrContextRender", 1, -2, 1);
    m_id = startInCurrentWindow();
    Window* window = windowOf(m_id);
    ASSERT_NE(window, nullptr);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!window->viewPortRenderer()->lastError() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Makes sure the failure happened before the hold, so the test is about a stale error.
    ASSERT_NE(window->viewPortRenderer()->lastError(), nullptr);

    // Rendering is held while the scene is pushed, then enabled again.
    ASSERT_EQ(creo_host::callWindowRenderer(m_id, &ProARRendererCallbacks::renderingEnable, 0), 0);
    creo_host::Scene scene;
    scene.view = smallView();
    scene.models = {creo_host::Model{L"PLATE", creo_host::identityMatrix(), {plainSurface(L"m")}, {}, {}}};
    ASSERT_FALSE(creo_host::firstFailure(creo_host::pushScene(m_id, scene)));
    ASSERT_EQ(creo_host::callWindowRenderer(m_id, &ProARRendererCallbacks::renderingEnable, 1), 0);
    // Two fresh iterations after the restart; the image request returns 0 and logs nothing.
    ASSERT_TRUE(waitForIterations(*window, 2));
    EXPECT_EQ(creo_host::requestImage(m_id).status, 0);
    EXPECT_TRUE(errors().empty()) << ::testing::PrintToString(errors());
}

TEST_F(WindowImage, BrokenRequestsAreErrors)
{
    // The host initialises the window with a format the conversion cannot
    // give.
    creo_host::setPixelFormatHint(3);
    Window& window = startWithScene();
    ASSERT_TRUE(waitForIterations(window, 1));
    // The format hint 3 is rejected when the image is requested, with status -1.
    EXPECT_EQ(creo_host::requestImage(m_id).status, -1);

    void* handle = creo_host::rendererHandle(m_id);
    void* nothing = nullptr;
    // Release with a pointer to a null image, release with a null pointer, and get with a null
    // output each return -1 and log an assertion.
    EXPECT_EQ(creo_host::callRendererSlot(handle, &ProARRendererCallbacks::imageRelease, &nothing, 0), -1);
    EXPECT_EQ(creo_host::callRendererSlot(handle, &ProARRendererCallbacks::imageRelease,
                                          static_cast<void**>(nullptr), 0),
              -1);
    EXPECT_EQ(creo_host::callRendererSlot(handle, &ProARRendererCallbacks::imageGet,
                                          static_cast<char**>(nullptr), nullptr, nullptr, nullptr),
              -1);

    const auto logged = errors();
    // Four errors: the format message, then one per broken call; the fourth entry is counted but
    // not inspected.
    ASSERT_EQ(logged.size(), 4u);
    EXPECT_EQ(logged[0], "Pixel format 3 is not supported: images are RGB");
    EXPECT_EQ(logged[1].rfind("Assertion \"*p_image != nullptr\" failed: ", 0), 0u) << logged[1];
    EXPECT_EQ(logged[2].rfind("Assertion \"p_image != nullptr\" failed: ", 0), 0u) << logged[2];
    EXPECT_NE(logged[2].find("WindowRender.cpp, line "), std::string::npos) << logged[2];
}

TEST_F(WindowImage, RequestBeforeTheRendererIsAnError)
{
    // The window is told to ignore the handle, so getImage runs before the host has initialised it
    // as a renderer.
    ASSERT_EQ(addIn().callWindow(nullptr, &Window::ignoreHandle), 0);
    char* image = nullptr;
    int format = -1, third = -1, fourth = -1;
    EXPECT_EQ(addIn().callWindow(nullptr, &Window::getImage, &image, &format, &third, &fourth), -1);
    EXPECT_EQ(errors(), std::vector<std::string>{
                            "An image request in window 1 before the host initialised it as a renderer"});
    // A refused request leaves its outputs as the caller set them.
    EXPECT_EQ(third, -1);
}
