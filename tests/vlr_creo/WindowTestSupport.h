// Tests of windows driven through the headless host: the add-in's core
// library is linked in, its callback table registered with the host, and
// the global plug-in object set up as start-up would (render core, devices,
// a temporary working directory with a settings file).
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "StartupTestSupport.h"
#include "creo_host/Appearances.h"
#include "creo_host/Host.h"
#include "creo_host/Scene.h"
#include "tests/vlr/RendererTestSupport.h"
#include "vlr_creo/HostRendererCallbacks.h"
#include "vlr_creo/Plugin.h"
#include "vlr_creo/Window.h"
#include "vlrsdk/vlr_testing.h"

namespace window_test {

namespace fs = std::filesystem;
using vlr_creo::Window;

inline vlr_creo::Plugin& addIn()
{
    return plugin;
}

// Closes every window the registry holds (giving a handle to those without
// one, as the registry files windows by handle) and destroys them.
inline void closeAllWindows()
{
    auto& windows = addIn().windows();
    std::uintptr_t fakeHandle = 0x1000;
    while (!windows.windows().empty()) {
        Window* window = windows.windows().back().get();
        if (!window->handle()) window->setHandle(reinterpret_cast<void*>(fakeHandle++));
        window->close();
        windows.releaseClosedWindows();
    }
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        creo_host::reset();
        vlrTestReset();
        vlrTestSetCallLogEnabled(1);
        closeAllWindows();

        vlr_creo::Plugin& p = addIn();
        p.m_options.m_workdirPath = m_workdir.path().wstring();
        p.m_options.m_shaderCachePath = (m_workdir.path() / "shaders").wstring();
        p.m_options.m_displayFrameRate = 1000;
        p.m_options.m_maxIterationsCount = 4294967295u;
        p.m_options.m_saveImagePath.clear();
        p.m_options.m_ignoreRenderErrors = false;
        p.m_renderPlugin = std::make_unique<vlr::Plugin>("Corvo64.dll");
        p.m_devices = {{16, "CPU"}};
        writeSettings(32, 24);

        const vlr_creo::HostRendererCallbacks callbacks = vlr_creo::hostRendererCallbacks();
        ASSERT_EQ(ProARRendererInitialize(&callbacks), 0);
        creo_host::clearCallLog();
        vlrTestClearCallLog();
    }

    void TearDown() override
    {
        closeAllWindows();
        vlrTestReset();
    }

    void writeSettings(std::uint32_t width, std::uint32_t height, std::uint32_t flags = 16)
    {
        vlr::RendererSettings settings(flags, 0.02, 2, width, height, std::string());
        vlr::saveRendererSettings((m_workdir.path() / "settings.txt").wstring(), settings);
    }

    // The add-in's Window of a host window, or null.
    static Window* windowOf(int windowId)
    {
        auto& windows = addIn().windows();
        const auto found = windows.findById(windowId);
        return found == windows.end() ? nullptr : found->get();
    }

    // Starts rendering in the host's current window as the start command
    // does; the window is created when missing. Returns its id.
    static int startInCurrentWindow()
    {
        EXPECT_EQ(addIn().callWindow(nullptr, &Window::startRender), 0);
        return vlr_creo::currentWindowId();
    }

    // Waits (bounded) until the window's render thread counted at least n
    // iterations.
    static bool waitForIterations(Window& window, std::uint64_t n)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // The pushed scene restarts the image: count the iterations it holds.
        while (window.viewPortRenderer()->imageIterations() < n) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Error records logged since the last clear.
    std::vector<std::string> errors() const { return m_log.messages(vlrtest::Severity::error); }

    test_support::TemporaryDirectory m_workdir;
    vlrtest::LogCapture m_log{vlrtest::Severity::error};
};

// A window started in the host's current window, its render thread stopped,
// so tests see the scene description that the callbacks build and nothing
// renders in between.
class StartedWindowTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        m_id = startInCurrentWindow();
        m_window = windowOf(m_id);
        ASSERT_NE(m_window, nullptr);
        m_window->viewPortRenderer()->stop();
    }

    int m_id = 0;
    Window* m_window = nullptr;
};

// A square of two triangles in the z = 0 plane, as one strip.
inline creo_host::Strip squareStrip(double size = 10.0)
{
    return creo_host::makeStrip({{0, 0, 0}, {size, 0, 0}, {0, size, 0}, {size, size, 0}});
}

// A surface with a plain appearance of the given name.
inline creo_host::Surface plainSurface(const std::wstring& appearance,
                                       std::vector<creo_host::Strip> strips = {squareStrip()})
{
    creo_host::Appearance description;
    description.name = appearance;
    description.label = appearance;
    creo_host::Surface surface;
    surface.properties = creo_host::createSurfaceProperties(description);
    surface.strips = std::move(strips);
    return surface;
}

inline creo_host::View smallView()
{
    return creo_host::lookAtView({0, 0, 500}, {0, 0, 0}, {0, 1, 0}, 32, 24);
}

}  // namespace window_test
