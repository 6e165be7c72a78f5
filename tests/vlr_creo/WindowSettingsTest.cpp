#include <functional>

#include "WindowTestSupport.h"
#include "vlr_creo/TextConversion.h"

using namespace window_test;

namespace {

class WindowSettings : public WindowTest {
protected:
    fs::path settingsFile() const { return m_workdir.path() / "settings.txt"; }

    void expectDefaults(const vlr::RendererSettings& settings)
    {
        EXPECT_EQ(settings.creationFlags, 16u);
        EXPECT_EQ(settings.rayCastEpsilon, 0.02);
        EXPECT_EQ(settings.maxRecursion, 8u);
        EXPECT_EQ(settings.width, 800u);
        EXPECT_EQ(settings.height, 600u);
        EXPECT_EQ(settings.shaderCachePath, (m_workdir.path() / "shaders").string());
    }
};

}  // namespace

TEST_F(WindowSettings, UnusableFilesAreLoggedAndTheWindowRendersWithDefaults)
{
    const struct {
        const char* name;
        std::function<void()> write;
        std::string reason;  // part of the record
    } cases[] = {
        {"bad bytes", [&] { startup_test::writeFile(settingsFile(), "\x01\x02\x03"); }, "cannot be read"},
        {"directory",
         [&] {
             fs::remove(settingsFile());
             fs::create_directory(settingsFile());
         },
         "cannot be read"},
        {"zero width",
         [&] {
             fs::remove(settingsFile());
             writeSettings(0, 24);
         },
         "(frame size 0x24)"},
        {"absurd height", [&] { writeSettings(32, 100000); }, "(frame size 32x100000)"},
        {"unknown device", [&] { writeSettings(32, 24, 0x4); }, "(unknown device 4)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new host window each time: the host binds a window to the
        // renderer once.
        creo_host::setCurrentWindow(creo_host::createWindow());
        c.write();
        m_log.clear();

        const int id = startInCurrentWindow();
        Window* window = windowOf(id);
        ASSERT_NE(window, nullptr);
        expectDefaults(window->settings());
        const auto logged = errors();
        ASSERT_EQ(logged.size(), 1u) << ::testing::PrintToString(logged);
        EXPECT_EQ(logged[0].rfind("Render settings " + settingsFile().string() + " ", 0), 0u) << logged[0];
        EXPECT_NE(logged[0].find(c.reason), std::string::npos) << logged[0];
        EXPECT_NE(logged[0].find("; the defaults are used"), std::string::npos) << logged[0];

        // Still renders.
        EXPECT_FALSE(creo_host::firstFailure(creo_host::pushView(id, smallView())));
        EXPECT_TRUE(waitForIterations(*window, 1));
    }
}

TEST_F(WindowSettings, NoFileGivesDefaultsWithTheCacheFolderAndAFileIsLoaded)
{
    fs::remove(settingsFile());
    ASSERT_EQ(addIn().callWindow(nullptr, &Window::ignoreHandle), 0);
    expectDefaults(windowOf(1)->settings());
    EXPECT_TRUE(errors().empty());

    // Saved and read back by the next window.
    windowOf(1)->settings().maxRecursion = 3;
    windowOf(1)->saveSettings();
    const int other = creo_host::createWindow();
    creo_host::setCurrentWindow(other);
    ASSERT_EQ(addIn().callWindow(nullptr, &Window::ignoreHandle), 0);
    EXPECT_EQ(windowOf(other)->settings().maxRecursion, 3u);
}
