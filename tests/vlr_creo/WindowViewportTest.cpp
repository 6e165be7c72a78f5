/*
 * Checks how the viewport slot turns the host's view and projection into the window's camera and
 * frame size. It covers the projection type, sensor and ortho sizes, lens shift, and a far plane
 * taken from the far clip. Frame buffers are remade only when the size changes. Zero sizes, sizes
 * beyond the frame limits, and views for a window the host never initialised as a renderer are
 * refused with -1 and a logged error.
 */
#include <cmath>
#include <limits>

#include "WindowTestSupport.h"
#include "tests/support/SdkCallLog.h"

using namespace window_test;

namespace {

class WindowViewport : public StartedWindowTest {
protected:
    // Expects the viewport slot to succeed and otherwise prints the logged errors.
    void pushView(const creo_host::View& view)
    {
        const auto failure = creo_host::firstFailure(creo_host::pushView(m_id, view));
        EXPECT_FALSE(failure) << ::testing::PrintToString(errors());
    }

    const vlr::DataCamera& camera() const { return m_window->scene().camera; }
};

}  // namespace

TEST_F(WindowViewport, ProjectionsBecomeCameraFields)
{
    // Perspective gives a sensor 2 tan(22.5°) ≈ 0.8284 high and ≈ 1.1046 wide at 32:24.
    // Orthographic gives a sensor 100 high and 133.3 wide, and the axis scale of 2 doubles the
    // ortho width to 266.7.
    const struct {
        const char* name;
        creo_host::View view;
        bool perspective;
        double sensorWidth;
        double sensorHeight;
        double orthoWidth;
    } cases[] = {
        // 45 degrees vertically: 2 / p(5) = 2 tan(22.5 deg).
        {"perspective", creo_host::lookAtView({0, 0, 500}, {0, 0, 0}, {0, 1, 0}, 32, 24), true,
         2 * std::tan(3.14159265358979 / 8) * 32 / 24, 2 * std::tan(3.14159265358979 / 8),
         2 * std::tan(3.14159265358979 / 8) * 32 / 24},
        // 100 mm high, axes scaled by 2: twice the width on the sensor.
        {"orthographic",
         creo_host::lookAtView({0, 0, 500}, {0, 0, 0}, {0, 1, 0}, 32, 24, PRO_AR_PROJECTION_ORTHOGRAPHIC,
                               45.0, 100.0, 2.0),
         false, 100.0 * 32 / 24, 100.0, 2 * 100.0 * 32 / 24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        creo_host::View view = c.view;
        // 0.2 and -0.4 here come out as lens shifts of 0.1 and -0.2, half the projection terms.
        view.projection[8] = 0.2;  // off-centre terms
        view.projection[9] = -0.4;
        pushView(view);
        EXPECT_EQ(camera().perspective, c.perspective);
        EXPECT_EQ(camera().focalLength, 1.0);
        EXPECT_NEAR(camera().sensorWidth, c.sensorWidth, 1e-4);
        EXPECT_NEAR(camera().sensorHeight, c.sensorHeight, 1e-4);
        EXPECT_NEAR(camera().orthoWidth, c.orthoWidth, 1e-4);
        EXPECT_NEAR(camera().orthoHeight, c.orthoWidth * 24 / 32, 1e-4);
        EXPECT_NEAR(camera().lensShiftX, 0.1, 1e-7);
        EXPECT_NEAR(camera().lensShiftY, -0.2, 1e-7);
        EXPECT_TRUE(camera().useTransform);
        EXPECT_FALSE(camera().transpose) << "the host's row-vector matrix read as columns";
        for (int k = 0; k < 16; ++k)
            EXPECT_EQ(camera().transform.m[k], static_cast<float>(view.view[k])) << k;
        EXPECT_EQ(camera().nearPlane, vlr::DataCamera().nearPlane);
    }
}

// The host's far clip (millimetres) becomes the camera's far plane
// (metres) where it lies past the default.
TEST_F(WindowViewport, FarPlaneFollowsTheHostsFarClipBeyondTheDefault)
{
    // 1e6 mm gives 1000 m, while 1e5 mm and 50 mm keep the default. 1e300 is clamped to the
    // largest float, and 3e5 mm gives 300 m, so the far plane also shrinks back after a larger
    // value.
    const double defaultFar = vlr::DataCamera().farPlane;
    const struct {
        const char* name;
        double nearClip, farClip;
        double farPlane;
    } cases[] = {
        {"a model 1 km deep", 10.0, 1.0e6, 1000.0},
        {"the host's default", 1.0, 1.0e5, defaultFar},
        {"a small model keeps the default", 0.5, 50.0, defaultFar},
        {"beyond single precision", 1.0, 1.0e300, static_cast<double>(std::numeric_limits<float>::max())},
        {"back to a large model", 1.0, 3.0e5, 300.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pushView(creo_host::withClipDistances(smallView(), c.nearClip, c.farClip));
        EXPECT_DOUBLE_EQ(camera().farPlane, c.farPlane);
        EXPECT_EQ(camera().nearPlane, vlr::DataCamera().nearPlane) << "the host's near clip is not applied";
    }
}

TEST_F(WindowViewport, OnlyANewSizeResizesTheFrames)
{
    creo_host::View view = smallView();
    pushView(view);  // the window's size replaces the first renderer's
    // The log is cleared so the counts cover only later pushes; the same size again creates no
    // frame buffer.
    vlrTestClearCallLog();
    pushView(view);
    EXPECT_EQ(test_support::countSdkCalls("vlrContextCreateFrameBuffer"), 0u);

    view.width = 40;
    view.height = 30;
    // 40x30 is a new size, so both frame buffers are remade. The settings, the host frame buffer
    // and the renderer all take the new size.
    pushView(view);
    EXPECT_EQ(test_support::countSdkCalls("vlrContextCreateFrameBuffer"), 2u) << "the AOV and the output";
    EXPECT_EQ(m_window->settings().width, 40u);
    EXPECT_EQ(m_window->settings().height, 30u);
    EXPECT_EQ(m_window->creoFrameBuffer().width(), 40);
    EXPECT_EQ(m_window->creoFrameBuffer().height(), 30);
    EXPECT_EQ(m_window->viewPortRenderer()->width(), 40u);

    pushView(view);
    EXPECT_EQ(test_support::countSdkCalls("vlrContextCreateFrameBuffer"), 2u);
}

TEST_F(WindowViewport, ViewWithoutRendererOrSizeIsRefused)
{
    creo_host::View view = smallView();
    pushView(view);
    view.height = 0;
    // The first slot refuses the zero height, and the stored height stays 24.
    EXPECT_EQ(creo_host::pushView(m_id, view).at(0).status, -1);
    EXPECT_EQ(m_window->settings().height, 24u);

    // A second window the host never initialised as a renderer.
    const int other = creo_host::createWindow();
    creo_host::setCurrentWindow(other);
    // Makes the add-in window for the other host window without starting it as a renderer.
    ASSERT_EQ(addIn().callWindow(nullptr, &Window::ignoreHandle), 0);
    int fakeRenderer = 0;
    const creo_host::View good = smallView();
    EXPECT_EQ(creo_host::callRendererSlot(&fakeRenderer, &ProARRendererCallbacks::viewport, good.view.data(),
                                          good.projection.data(), 32, 24, 0, 0),
              -1);
    // Two errors are logged: the zero-height refusal and this view.
    ASSERT_EQ(errors().size(), 2u);
    EXPECT_EQ(errors()[1],
              "A view in window " + std::to_string(other) + " before the host initialised it as a renderer");
}

TEST_F(WindowViewport, AViewLargerThanTheFramesCanBeIsRefusedWithItsReason)
{
    pushView(smallView());
    const struct {
        int width, height;
    } cases[] = {{8193, 8192}, {16385, 1}};
    for (const auto& c : cases) {
        creo_host::View view = smallView();
        view.width = c.width;
        view.height = c.height;
        m_log.clear();
        EXPECT_EQ(creo_host::pushView(m_id, view).at(0).status, -1) << c.width << "x" << c.height;
        ASSERT_EQ(errors().size(), 1u);
        EXPECT_EQ(errors()[0], "Frame size " + std::to_string(c.width) + "x" + std::to_string(c.height) +
                                   " is larger than the renderer can hold: at most 67108864 pixels "
                                   "(8192x8192) and 16384 on a side");
        // A refused size leaves the frames and the settings at 32x24.
        EXPECT_EQ(m_window->viewPortRenderer()->width(), 32u) << "the frames keep their size";
        EXPECT_EQ(m_window->settings().width, 32u);
    }
}
