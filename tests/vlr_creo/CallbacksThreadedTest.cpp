/*
 * Drives one window through 40 image requests while its render thread runs. Steps 0, 10, 20 and 30
 * push the full scene, and the other multiples of 3 push a camera view. At step 20 rendering is
 * disabled and enabled again through the stored renderer handle. Finally the host closes the
 * window, and the test checks that it is gone and that no error was logged.
 */
#include <cmath>

#include "WindowTestSupport.h"

using namespace window_test;

namespace {

class CallbacksThreaded : public WindowTest {};

}  // namespace

// One window's whole life while its render thread runs: scene pushes,
// camera moves and image requests at the display rate, a stop and a
// restart through the host, and the host closing the window.
TEST_F(CallbacksThreaded, WindowLivesThroughPushesImagesAndClose)
{
    addIn().m_options.m_displayFrameRate = 200;
    const int id = startInCurrentWindow();
    Window* window = windowOf(id);
    ASSERT_NE(window, nullptr);
    // The handle is taken once, so the stop and restart at step 20 go straight to the renderer's
    // slots instead of through the window id.
    void* handle = creo_host::rendererHandle(id);

    creo_host::Scene scene;
    scene.view = smallView();
    scene.models = {creo_host::Model{
        L"PLATE",
        creo_host::identityMatrix(),
        {plainSurface(L"m")},
        {creo_host::Model{L"PIN", creo_host::translationMatrix(0, 0, 5), {plainSurface(L"n")}, {}, {}}},
        {}}};
    scene.lights = {creo_host::Light{
        PRO_AR_LIGHT_POINT, L"lamp", {1, 1, 1}, 1.0, 45.0, true, {0, 0, 300}, {0, 0, 0}, L"", 0.0}};

    int converted = 0;
    for (int step = 0; step < 40; ++step) {
        // Step 30 pushes the scene, while steps 3, 6, 9 and 33 push views. A step such as 1 only
        // requests an image.
        if (step % 10 == 0) {
            const auto failure = creo_host::firstFailure(creo_host::pushScene(id, scene));
            ASSERT_FALSE(failure) << failure->slot << ::testing::PrintToString(errors());
        } else if (step % 3 == 0) {
            // Step 6 gives angle 0.6. The camera then sits at radius 500 in the x-z plane and
            // looks at the origin.
            const double angle = step * 0.1;
            const auto view = creo_host::lookAtView({500 * std::sin(angle), 0, 500 * std::cos(angle)},
                                                    {0, 0, 0}, {0, 1, 0}, 32, 24);
            ASSERT_FALSE(creo_host::firstFailure(creo_host::pushView(id, view)));
        }
        const creo_host::Image image = creo_host::requestImage(id);
        ASSERT_EQ(image.status, 0) << ::testing::PrintToString(errors());
        ASSERT_EQ(image.third, 2);
        // Not every request returns a converted RGB image, so the test only requires at least one.
        if (image.pixelFormat == PRO_PIXEL_RGB) ++converted;
        if (step == 20) {
            EXPECT_EQ(creo_host::callRendererSlot(handle, &ProARRendererCallbacks::renderingEnable, 0), 0);
            // After disable, the renderer reports that it has stopped. It is enabled again at
            // once.
            EXPECT_FALSE(window->viewPortRenderer()->m_started);
            EXPECT_EQ(creo_host::callRendererSlot(handle, &ProARRendererCallbacks::renderingEnable, 1), 0);
        }
    }
    EXPECT_GT(converted, 0);

    creo_host::closeWindow(id);
    EXPECT_EQ(windowOf(id), nullptr);
    // No closed window is left pending once closeWindow returns.
    EXPECT_EQ(addIn().windows().closedWindowCount(), 0u) << "destroyed once its close returned";
    EXPECT_TRUE(errors().empty()) << ::testing::PrintToString(errors());
}
