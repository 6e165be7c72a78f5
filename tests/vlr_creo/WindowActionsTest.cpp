/*
 * Tests the window's screenshot and glTF export commands, which ask for a file through the save
 * dialog. Answers for that dialog are queued before each command and taken in call order.
 * renderingWindow starts a rendering window, waits for one iteration and clears the call log. Each
 * case then checks the command's return value, the files on disk, the logged host calls and the
 * error records.
 */
#include <sys/stat.h>
#include <unistd.h>

#include "WindowTestSupport.h"
#include "protk_testing/Win32Testing.h"
#include "tests/support/GltfValidation.h"
#include "tests/support/SdkCallLog.h"
#include "tests/support/ToolkitCallLog.h"
#include "vlr/MaterialParameters.h"
#include "win32/commdlg.h"

using namespace window_test;

namespace {

class WindowActions : public WindowTest {
protected:
    Window& renderingWindow()
    {
        // m_id is kept for tests that push a scene to this window later.
        m_id = startInCurrentWindow();
        Window* window = windowOf(m_id);
        EXPECT_NE(window, nullptr);
        // One finished iteration means a renderer exists; without one no dialog opens, as
        // WithoutARendererNoDialogOpens shows.
        EXPECT_TRUE(waitForIterations(*window, 1));
        creo_host::clearCallLog();
        return *window;
    }

    static std::string dialogLine(const std::string& pattern, const std::string& file)
    {
        // The expected log line for one save dialog: the pattern appears twice in the filter, and
        // file is the suggested name.
        return "GetSaveFileNameW(size=" + std::to_string(sizeof(OPENFILENAMEW)) + ", owner=ptr, filter=\"" +
               pattern + "|" + pattern + "\", filterIndex=1, file=\"" + file +
               "\", maxFile=260, fileTitle=null, initialDir=null, flags=0x12)";
    }

    int m_id = 0;
};

}  // namespace

TEST_F(WindowActions, SavingAndExportingAskForAPath)
{
    renderingWindow();
    const fs::path image = m_workdir.path() / "shot.png";
    const fs::path scene = m_workdir.path() / "scene.gltf";
    // Answers are taken in order: the first by the screenshot, the second by the export.
    Win32TestQueueSaveFileAnswer(image.wstring().c_str());
    Win32TestQueueSaveFileAnswer(scene.wstring().c_str());

    EXPECT_EQ(addIn().callWindow(nullptr, &Window::saveViewportScreenshot), 0);
    EXPECT_EQ(addIn().callWindow(nullptr, &Window::exportGltf), 0);
    EXPECT_TRUE(fs::exists(image));
    EXPECT_TRUE(fs::exists(scene));
    // Each command asks for the current window and the active window before it opens its dialog;
    // the suggested names are screenshot.png and gltf.gltf.
    EXPECT_EQ(test_support::toolkitCalls(),
              (std::vector<std::string>{"ProWindowCurrentGet(ptr)", "GetActiveWindow()",
                                        dialogLine("*.png", "screenshot.png"), "ProWindowCurrentGet(ptr)",
                                        "GetActiveWindow()", dialogLine("*.gltf", "gltf.gltf")}));
    EXPECT_TRUE(errors().empty()) << ::testing::PrintToString(errors());
}

// What cannot be saved fails the command and is logged with the path and why:
// the system's cause in a record of its own before the failure's record,
// which holds the renderer's words (the export's message names only the
// file); a FIFO or folder in the file's place stays as it was.
TEST_F(WindowActions, AFailedSaveNamesThePathAndTheReason)
{
    renderingWindow();
    const fs::path fifo = m_workdir.path() / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path folder = m_workdir.path() / "folder";
    fs::create_directory(folder);
    const fs::path readOnly = m_workdir.path() / "ro";
    fs::create_directory(readOnly);
    // Only read and execute for the owner, so a file cannot be created inside ro.
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);
    const fs::path missing = m_workdir.path() / "missing";
    const auto shot = [](const fs::path& path) {
        return "The screenshot could not be saved to " + path.string();
    };
    const auto notWritten = [](const fs::path& path) {
        return "The renderer could not write \"" + path.string() + "\": ";
    };
    const auto scene = [](const fs::path& path) {
        return "Can't export to GLTF scene \"" + path.string() + "\"";
    };
    const auto sceneNotWritten = [](const fs::path& path) {
        return "The glTF scene \"" + path.string() + "\" was not written: ";
    };
    // The records list the error records in order: the system's cause comes first, then the
    // failure of the command.
    const struct Case {
        void (Window::*command)();
        fs::path path;
        std::vector<std::string> records;
    } cases[] = {
        {&Window::saveViewportScreenshot, fifo, {shot(fifo) + ": a FIFO, not a regular file"}},
        {&Window::saveViewportScreenshot, folder, {shot(folder) + ": a folder, not a regular file"}},
        {&Window::saveViewportScreenshot,
         missing / "shot.png",
         {notWritten(missing / "shot.png") + "No such file or directory",
          shot(missing / "shot.png") + ": I/O error"}},
        {&Window::saveViewportScreenshot,
         readOnly / "shot.png",
         {notWritten(readOnly / "shot.png") + "Permission denied",
          shot(readOnly / "shot.png") + ": I/O error"}},
        {&Window::exportGltf, fifo, {sceneNotWritten(fifo) + "a FIFO, not a regular file", scene(fifo)}},
        {&Window::exportGltf,
         missing / "scene.gltf",
         {sceneNotWritten(missing / "scene.gltf") + "I/O error: No such file or directory",
          scene(missing / "scene.gltf")}},
        {&Window::exportGltf,
         readOnly / "scene.gltf",
         {sceneNotWritten(readOnly / "scene.gltf") + "I/O error: Permission denied",
          scene(readOnly / "scene.gltf")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.records.back());
        // Permission checks do not hold back root.
        if (c.path.parent_path() == readOnly && ::geteuid() == 0) continue;
        m_log.clear();
        Win32TestQueueSaveFileAnswer(c.path.wstring().c_str());
        // A nonzero result means the command failed.
        EXPECT_NE(addIn().callWindow(nullptr, c.command), 0);
        EXPECT_EQ(errors(), c.records);
    }
    // Neither the FIFO nor the folder was replaced by the failed saves.
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_TRUE(fs::is_directory(folder));
    fs::permissions(readOnly, fs::perms::owner_all);
}

TEST_F(WindowActions, AWindowWithoutASceneExportsAValidFile)
{
    renderingWindow();
    const fs::path scene = m_workdir.path() / "empty.gltf";
    Win32TestQueueSaveFileAnswer(scene.wstring().c_str());
    EXPECT_EQ(addIn().callWindow(nullptr, &Window::exportGltf), 0);
    ASSERT_TRUE(fs::exists(scene));
    EXPECT_TRUE(errors().empty()) << ::testing::PrintToString(errors());
    EXPECT_VALID_GLTF(scene.string());
}

TEST_F(WindowActions, ACancelledDialogWritesNothing)
{
    renderingWindow();
    // A null answer is a cancel; the export then finds no answer queued, which is also taken as a
    // cancel.
    Win32TestQueueSaveFileAnswer(nullptr);
    EXPECT_EQ(addIn().callWindow(nullptr, &Window::saveViewportScreenshot), 0);
    EXPECT_EQ(addIn().callWindow(nullptr, &Window::exportGltf), 0);  // nothing queued: cancelled
    EXPECT_EQ(test_support::countToolkitCalls("GetSaveFileNameW"), 2u);
    // Neither command wrote a file; only the settings file and its lock are in the work folder.
    for (const auto& entry : fs::directory_iterator(m_workdir.path()))
        EXPECT_TRUE(entry.path().filename() == "settings.txt" ||
                    entry.path().filename() == "settings.txt.lock")
            << entry.path();
}

TEST_F(WindowActions, APathTooLongForTheDialogIsLoggedNotTakenForACancel)
{
    renderingWindow();
    // Three 100-character parts take the path far past the 259 characters the dialog takes.
    const fs::path longPath =
        m_workdir.path() / std::string(100, 'a') / std::string(100, 'b') / std::string(100, 'c') / "shot.png";
    const std::wstring path = longPath.wstring();
    Win32TestQueueSaveFileAnswer(path.c_str());
    EXPECT_EQ(addIn().callWindow(nullptr, &Window::saveViewportScreenshot), 0);
    EXPECT_EQ(errors(), std::vector<std::string>{
                            "The path chosen in the file chooser has " + std::to_string(path.size()) +
                            " characters, more than the 259 it takes: the choice is not used"});
    // The long path is logged and dropped, and no file is written.
    EXPECT_FALSE(fs::exists(longPath));
    EXPECT_EQ(addIn().callWindow(nullptr, &Window::exportGltf), 0);  // cancelled
    EXPECT_EQ(errors().size(), 1u) << "a cancel is not logged";
}

TEST_F(WindowActions, WithoutARendererNoDialogOpens)
{
    // After ignoreHandle the window has no renderer, so both commands return 0 without opening a
    // dialog or asking for the active window.
    ASSERT_EQ(addIn().callWindow(nullptr, &Window::ignoreHandle), 0);
    EXPECT_EQ(addIn().callWindow(nullptr, &Window::saveViewportScreenshot), 0);
    EXPECT_EQ(addIn().callWindow(nullptr, &Window::exportGltf), 0);
    EXPECT_EQ(test_support::countToolkitCalls("GetSaveFileNameW"), 0u);
    EXPECT_EQ(test_support::countToolkitCalls("GetActiveWindow"), 0u);
}

TEST_F(WindowActions, RebuildingTheRendererCarriesTheSceneAndNewTextures)
{
    Window& window = renderingWindow();
    creo_host::Scene scene;
    scene.view = smallView();
    scene.models = {creo_host::Model{L"PLATE", creo_host::identityMatrix(), {plainSurface(L"m")}, {}, {}}};
    ASSERT_FALSE(creo_host::firstFailure(creo_host::pushScene(m_id, scene)));

    // As the material editor leaves a texture set on the material.
    const std::wstring texture = (m_workdir.path() / "wood.png").wstring();
    // The texture override is set on the scene's material before the rebuild, so the test can see
    // whether the rebuild carries it.
    window.scene().materialxNodes.at(L"m").setTextureOverride(vlr::ParameterDiffuseColorTexture, texture);
    const vlr::RendererThreaded* old = window.viewPortRenderer();
    vlrTestClearCallLog();
    // The call log is cleared first, so the SDK count below covers only the rebuild.
    window.recreateRenderer();

    // The rebuild makes a new renderer, which starts at once because the old one was rendering.
    EXPECT_NE(window.viewPortRenderer(), old);
    EXPECT_TRUE(window.viewPortRenderer()->m_started) << "it was rendering before";
    // The override texture is among the scene's images, counted once.
    EXPECT_EQ(window.scene().images.count(texture), 1u) << "the texture became an image first";
    // A single mesh creation shows the whole one-model scene went to the new renderer.
    EXPECT_EQ(test_support::countSdkCalls("vlrContextCreateMesh"), 1u)
        << "the whole scene went to the new renderer";
    EXPECT_EQ(window.creoFrameBuffer().width(), 32);
}
