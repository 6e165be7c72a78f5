/*
 * Checks how a starting window loads the render settings file from the working directory. A file
 * that cannot be read, or whose values no renderer accepts, logs exactly one error and the window
 * renders with the defaults. A missing file gives the defaults silently. Settings one window saves
 * are read by the next window. The first frames take the window's size rather than the file's. The
 * fixture writes records through saveRendererSettings or as raw bytes.
 */
#include <functional>

#include "WindowTestSupport.h"
#include "vlr_creo/TextConversion.h"

using namespace window_test;

namespace {

class WindowSettings : public WindowTest {
protected:
    fs::path settingsFile() const { return m_workdir.path() / "settings.txt"; }

    // The fallback values; the shader cache path comes from the working directory that SetUp gives
    // the add-in.
    void expectDefaults(const vlr::RendererSettings& settings)
    {
        EXPECT_EQ(settings.creationFlags, 16u);
        EXPECT_EQ(settings.rayCastEpsilon, 0.02);
        EXPECT_EQ(settings.maxRecursion, 8u);
        EXPECT_EQ(settings.width, 800u);
        EXPECT_EQ(settings.height, 600u);
        EXPECT_EQ(settings.shaderCachePath, (m_workdir.path() / "shaders").string());
    }

    // Keeps a 32x24 frame that passes the size checks, so only the epsilon, bounce count or device
    // flags can make the record unusable.
    void writeRecord(double rayEpsilon, std::uint32_t bounces, std::uint32_t flags = 16)
    {
        vlr::saveRendererSettings(settingsFile().wstring(),
                                  vlr::RendererSettings(flags, rayEpsilon, bounces, 32, 24, "/cache"));
    }

    // ASCII text as the file stores it: one 16-bit little-endian unit a character.
    static std::string utf16le(const std::string& text)
    {
        // Each ASCII char is followed by a zero byte, so "22" becomes the bytes 2, 0, 2, 0.
        std::string bytes;
        for (char c : text) bytes += std::string{c, '\0'};
        return bytes;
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
             // The previous case left a file here. Removing it lets an empty directory take the
             // path, and the directory cannot be read as settings.
             fs::remove(settingsFile());
             fs::create_directory(settingsFile());
         },
         "cannot be read"},
        {"zero width",
         [&] {
             // Removes that empty directory so a file can be written at the path again.
             fs::remove(settingsFile());
             writeSettings(0, 24);
         },
         "(frame size 0x24)"},
        {"absurd height", [&] { writeSettings(32, 100000); }, "(frame size 32x100000)"},
        {"more pixels than frames hold", [&] { writeSettings(16384, 16384); }, "(frame size 16384x16384)"},
        {"unknown device", [&] { writeSettings(32, 24, 0x4); }, "(unknown device 4)"},
        {"no device", [&] { writeSettings(32, 24, 0); }, "(unknown device 0)"},
        // Finite but out of range: each made every renderer fail.
        {"huge epsilon", [&] { writeRecord(0.02 * 1e302, 8); }, "(ray epsilon 2e+300)"},
        {"negative epsilon", [&] { writeRecord(-1.0, 8); }, "(ray epsilon -1)"},
        {"no bounces", [&] { writeRecord(0.02, 0); }, "(maximum ray bounces 0)"},
        {"endless bounces", [&] { writeRecord(0.02, 4000000000u); }, "(maximum ray bounces 4000000000)"},
        {"signed width",
         [&] {
             // A hand-written archive whose width field holds -800, a value the unsigned field
             // cannot take.
             startup_test::writeFile(settingsFile(),
                                     utf16le("22 serialization::archive 17 0 0 16 2e-2 8 -800 600 0  1 0"));
         },
         "is not an unsigned 32-bit number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new host window each time: the host binds a window to the
        // renderer once.
        creo_host::setCurrentWindow(creo_host::createWindow());
        c.write();
        // Cleared after writing, so the single-error check counts only what this start logs.
        m_log.clear();

        const int id = startInCurrentWindow();
        Window* window = windowOf(id);
        ASSERT_NE(window, nullptr);
        expectDefaults(window->settings());
        const auto logged = errors();
        ASSERT_EQ(logged.size(), 1u) << ::testing::PrintToString(logged);
        // rfind from position 0 matches only at the start, so the record must begin with the
        // settings path.
        EXPECT_EQ(logged[0].rfind("Render settings " + settingsFile().string() + " ", 0), 0u) << logged[0];
        EXPECT_NE(logged[0].find(c.reason), std::string::npos) << logged[0];
        EXPECT_NE(logged[0].find("; the defaults are used"), std::string::npos) << logged[0];

        // Still renders.
        EXPECT_FALSE(creo_host::firstFailure(creo_host::pushView(id, smallView())));
        // One rendered iteration shows that the defaults give a working renderer.
        EXPECT_TRUE(waitForIterations(*window, 1));
    }
}

TEST_F(WindowSettings, NoFileGivesDefaultsWithTheCacheFolderAndAFileIsLoaded)
{
    fs::remove(settingsFile());
    // No window exists yet, so this creates the one windowOf(1) finds; a missing file logs
    // nothing.
    ASSERT_EQ(addIn().callWindow(nullptr, &Window::ignoreHandle), 0);
    expectDefaults(windowOf(1)->settings());
    EXPECT_TRUE(errors().empty());

    // Saved and read back by the next window.
    windowOf(1)->settings().maxRecursion = 3;
    // Writes the changed recursion depth to the settings file, which the next window reads when it
    // starts.
    windowOf(1)->saveSettings();
    const int other = creo_host::createWindow();
    creo_host::setCurrentWindow(other);
    ASSERT_EQ(addIn().callWindow(nullptr, &Window::ignoreHandle), 0);
    EXPECT_EQ(windowOf(other)->settings().maxRecursion, 3u);
}

TEST_F(WindowSettings, TheFirstFramesTakeTheWindowsSizeNotTheFiles)
{
    // Saved from a large window: a first renderer at that size would cost
    // its memory at every start until the first view.
    writeSettings(2000, 1000);
    const int id = startInCurrentWindow();
    Window* window = windowOf(id);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(errors().empty()) << ::testing::PrintToString(errors());
    EXPECT_EQ(window->settings().maxRecursion, 2u) << "the rest of the file is used";
    // Until the first view the renderer has the default 800x600, not the file's 2000x1000.
    EXPECT_EQ(window->viewPortRenderer()->width(), 800u);
    EXPECT_EQ(window->viewPortRenderer()->height(), 600u);

    EXPECT_FALSE(creo_host::firstFailure(creo_host::pushView(id, smallView())));
    // The first view's 32x24 then sizes the frames and is also stored in the settings.
    EXPECT_EQ(window->viewPortRenderer()->width(), 32u);
    EXPECT_EQ(window->settings().width, 32u);
}

TEST_F(WindowSettings, LoadedSettingsNoRendererAcceptsGiveWayToTheDefaults)
{
    // A device the start-up list names but that cannot be started.
    addIn().m_devices = {{16, "CPU"}, {0x4, "GPU"}};
    // A record naming device 0x4 with a non-default epsilon and bounce count. Because no renderer
    // can be made from it, every value falls back, not only the device.
    writeRecord(0.5, 3, 0x4);
    const int id = startInCurrentWindow();
    Window* window = windowOf(id);
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->viewPortRenderer(), nullptr);
    expectDefaults(window->settings());
    const auto logged = errors();
    ASSERT_EQ(logged.size(), 1u) << ::testing::PrintToString(logged);
    // The record names the settings file, and the reason follows in parentheses.
    EXPECT_EQ(logged[0].rfind(
                  "No renderer can be made from the render settings " + settingsFile().string() + " (", 0),
              0u)
        << logged[0];
    EXPECT_NE(logged[0].find("; the defaults are used"), std::string::npos) << logged[0];

    EXPECT_FALSE(creo_host::firstFailure(creo_host::pushView(id, smallView())));
    EXPECT_TRUE(waitForIterations(*window, 1));
}
