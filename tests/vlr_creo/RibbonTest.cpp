/*
 * Tests vlr_creo::Ribbon against the simulated host. Building the ribbon registers each command in
 * kCommands (action, texts from msg_user.txt, optional icon), and only then loads
 * lumora_ribbonui.rbn, after which the host offers every command and shows it as a ribbon button.
 * Further tests run each command in its own host window and check its effect, and show that host
 * failures before a window action are logged and go no further. They also show that a failed load,
 * whether injected or caused by a spoilt resource file, throws CreoException with the host status
 * and leaves every command unavailable.
 */
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "WindowTestSupport.h"
#include "creo_host/Commands.h"
#include "protk_testing/ProUITesting.h"
#include "protk_testing/Win32Testing.h"
#include "tests/support/ToolkitCallLog.h"
#include "vlr_creo/Ribbon.h"

using namespace window_test;

namespace {

// The add-in's installed resources, copied whole (minus shared libraries) when a test needs a
// spoilt variant.
const fs::path kResources = fs::path(VLR_TEST_BINARY_DIR) / "lib";

// One row per command, in registration order; both the expected call log and the expected button
// order are built from it.
struct CommandRow {
    const char* name;
    int priority;
    bool allowInOtherWindows;
    const char* stem;
    const char* icon;  // "" for none
};

// The first three commands are allowed in other windows and share a priority and icon; the last
// three set no icon.
const CommandRow kCommands[] = {
    {"StartRenderButtonName", 5, true, "StartRenderButton", "NimraLogoSmallDark.png"},
    {"StopRenderButtonName", 5, true, "StopRenderButton", "NimraLogoSmallDark.png"},
    {"ViewPortSettingsName", 5, true, "ViewPortSettings", "NimraLogoSmallDark.png"},
    {"MaterialEditorActionName", 999, false, "MaterialEditorAction", "MaterialLibrary.png"},
    {"AssignMaterialButton", 999, false, "AssignMaterialButton", ""},
    {"GltfExportButton", 999, false, "GltfExportButton", ""},
    {"SaveViewportScreeenshotButton", 999, false, "SaveViewportScreeenshotButton", ""},
};

// The ribbon built on the global plug-in object, with the add-in's installed
// resources as the host's text directory.
class RibbonTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // Set for every test so that registration finds the message file and icons; the failure
        // tests point the host elsewhere afterwards.
        creo_host::setTextDirectory(kResources);
    }

    void TearDown() override
    {
        // The ribbon was built on addIn(), so it goes before the base teardown runs.
        m_ribbon.reset();
        WindowTest::TearDown();
    }

    void buildRibbon()
    {
        m_ribbon.emplace(&addIn());
        // Registration calls are dropped, so later log checks see only what the commands
        // themselves do.
        creo_host::clearCallLog();
    }

    std::optional<vlr_creo::Ribbon> m_ribbon;
};

}  // namespace

TEST_F(RibbonTest, RegistersTheSevenCommandsBeforeLoadingTheRibbonFileThenOffersThemAll)
{
    // Built directly rather than through buildRibbon, whose log clearing would erase the
    // registration calls checked here.
    m_ribbon.emplace(&addIn());
    std::vector<std::string> expected;
    for (const CommandRow& c : kCommands) {
        // One flag fills both of the two flag arguments; for example, the first row expects
        // ProCmdActionAdd("StartRenderButtonName", ptr, 5, ptr, 1, 1, ptr).
        const std::string flag = c.allowInOtherWindows ? "1" : "0";
        const std::string stem = c.stem;
        expected.push_back(std::string("ProCmdActionAdd(\"") + c.name + "\", ptr, " +
                           std::to_string(c.priority) + ", ptr, " + flag + ", " + flag + ", ptr)");
        // The label, help and description keys are the stem with a suffix, all looked up in
        // msg_user.txt.
        expected.push_back("ProCmdDesignate(ptr, \"" + stem + "Label\", \"" + stem + "Help\", \"" + stem +
                           "Description\", \"msg_user.txt\")");
        // Only rows with an icon expect ProCmdIconSet: four of the seven, so 7*2 + 4 + 1 = 19
        // calls in all.
        if (*c.icon) expected.push_back(std::string("ProCmdIconSet(ptr, \"") + c.icon + "\")");
    }
    // The ribbon file loads last, after every command it names exists.
    expected.push_back("ProRibbonDefinitionfileLoad(\"lumora_ribbonui.rbn\")");
    EXPECT_EQ(test_support::toolkitCalls(), expected);

    std::vector<std::string> placed;
    for (const CommandRow& c : kCommands) {
        const auto command = creo_host::registeredCommand(c.name);
        ASSERT_TRUE(command) << c.name;
        EXPECT_EQ(command->access(0), ACCESS_AVAILABLE) << c.name;
        // An empty text would mean the key had no line in the message file.
        EXPECT_FALSE(command->label.empty()) << c.name << ": the message file holds its texts";
        EXPECT_FALSE(command->help.empty()) << c.name;
        EXPECT_FALSE(command->description.empty()) << c.name;
        placed.push_back(c.name);
    }
    std::vector<std::string> onRibbon;
    for (const std::string& button : creo_host::ribbonButtons())
        onRibbon.push_back(button.substr(button.rfind('/') + 1));
    // Every command is on the ribbon, in the order of kCommands.
    EXPECT_EQ(onRibbon, placed);
}

TEST_F(RibbonTest, EachCommandReachesItsWindowAction)
{
    const fs::path scene = m_workdir.path() / "scene.gltf";
    const fs::path image = m_workdir.path() / "image.png";
    const struct {
        const char* command;
        bool renderingFirst;  // the window renders before the command runs
        // Queues replies for the dialog the command will open, so the command can return.
        std::function<void()> answers;
        // Gets the host window id, since some checks look up the add-in's Window for it.
        std::function<void(int window)> check;
    } cases[] = {
        {"StartRenderButtonName", false, [] {},
         [](int window) {
             EXPECT_TRUE(creo_host::rendererBound(window));
         }},
        {"StopRenderButtonName", true, [] {},
         [](int window) {
             EXPECT_FALSE(creo_host::rendererBound(window));
             ASSERT_NE(windowOf(window), nullptr);
             EXPECT_FALSE(windowOf(window)->viewPortRenderer()->m_started);
         }},
        {"ViewPortSettingsName", false, [] { protk::ui::queue("SettingsDialog", {protk::ui::close()}); },
         [](int window) {
             EXPECT_NE(windowOf(window), nullptr);
             EXPECT_EQ(protk::ui::pending("SettingsDialog"), 0u) << "the dialog was shown and closed";
         }},
        {"MaterialEditorActionName", false,
         [] { protk::ui::queue("VLR_MATERIAL_EDITOR", {protk::ui::close()}); },
         [](int window) {
             EXPECT_NE(windowOf(window), nullptr);
             EXPECT_EQ(protk::ui::pending("VLR_MATERIAL_EDITOR"), 0u) << "the dialog was shown and closed";
         }},
        {"AssignMaterialButton", false,
         [] { protk::ui::queue("MaterialSelectorDialog", {protk::ui::close()}); },
         [](int window) {
             EXPECT_NE(windowOf(window), nullptr);
             EXPECT_EQ(protk::ui::pending("MaterialSelectorDialog"), 0u) << "the dialog was shown and closed";
         }},
        {"GltfExportButton", true, [&] { Win32TestQueueSaveFileAnswer(scene.wstring().c_str()); },
         [&](int) {
             EXPECT_TRUE(fs::exists(scene));
         }},
        {"SaveViewportScreeenshotButton", true,
         [&] { Win32TestQueueSaveFileAnswer(image.wstring().c_str()); },
         [&](int) {
             EXPECT_TRUE(fs::exists(image));
         }},
    };
    buildRibbon();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        // A host window of its own for each command.
        const int window = creo_host::createWindow();
        creo_host::setCurrentWindow(window);
        // Stop, glTF export and screenshot need a renderer with at least one finished iteration to
        // act on.
        if (c.renderingFirst) {
            ASSERT_EQ(creo_host::runCommand("StartRenderButtonName"), 0);
            ASSERT_NE(windowOf(window), nullptr);
            ASSERT_TRUE(waitForIterations(*windowOf(window), 1));
        }
        c.answers();
        // Each command reports 0 to the host, whatever its check finds.
        EXPECT_EQ(creo_host::runCommand(c.command), 0);
        c.check(window);
        // A case must leave no error record behind.
        EXPECT_TRUE(errors().empty()) << ::testing::PrintToString(errors());
    }
}

TEST_F(RibbonTest, StopInAWindowWithoutARendererCreatesNothing)
{
    buildRibbon();
    EXPECT_EQ(creo_host::runCommand("StopRenderButtonName"), 0);
    // Stopping must not create a Window just to find nothing to stop.
    EXPECT_TRUE(addIn().windows().windows().empty());
    // No renderer is unbound either, since none was ever bound.
    EXPECT_EQ(test_support::countToolkitCalls("ProTkAdvancedRendererSet"), 0u);
    EXPECT_TRUE(errors().empty()) << ::testing::PrintToString(errors());
}

TEST_F(RibbonTest, HostFailuresBeforeTheWindowActionAreLoggedAndStayInTheAddIn)
{
    buildRibbon();
    // The stop and settings actions ask the host for the current window
    // before they reach a window.
    for (const char* command : {"StopRenderButtonName", "ViewPortSettingsName"}) {
        // Only the next ProWindowCurrentGet fails, so each command meets one failure.
        creo_host::injectFailure("ProWindowCurrentGet", 1, PRO_TK_E_NOT_FOUND);
        // The log is cleared per command, so each gets exactly one record, named by the status.
        m_log.clear();
        EXPECT_EQ(creo_host::runCommand(command), 0) << command;
        EXPECT_EQ(errors(), std::vector<std::string>{"PRO_TK_E_NOT_FOUND"}) << command;
    }
    // Neither command got as far as creating a Window.
    EXPECT_TRUE(addIn().windows().windows().empty());
}

TEST_F(RibbonTest, AFailedRibbonLoadLeavesEveryCommandUnavailableAndHarmless)
{
    // A ribbon file that names a command nobody registered.
    test_support::TemporaryDirectory text;
    // A writable copy of the resources; the appended line names a command that no one registered.
    for (const auto& entry : fs::directory_iterator(kResources))
        if (entry.path().extension() != ".so") fs::copy(entry.path(), text.path() / entry.path().filename());
    std::ofstream(text.path() / "lumora_ribbonui.rbn", std::ios::app) << "button RenderEverything\n";

    const struct {
        const char* cause;
        std::function<void()> arrange;
        int status;
    } cases[] = {
        {"the host fails the load",
         [] { creo_host::injectFailure("ProRibbonDefinitionfileLoad", 1, PRO_TK_CANT_OPEN); },
         PRO_TK_CANT_OPEN},
        {"the file names an unknown command", [&] { creo_host::setTextDirectory(text.path()); },
         PRO_TK_E_NOT_FOUND},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cause);
        // Each case starts from an empty host with the installed resources, then makes its own
        // cause of failure.
        creo_host::reset();
        creo_host::setTextDirectory(kResources);
        c.arrange();
        try {
            vlr_creo::Ribbon ribbon(&addIn());
            ADD_FAILURE() << "the ribbon was built";
        } catch (const vlr_creo::CreoException& exception) {
            // The exception carries the host's status for its cause: a refused load or an unknown
            // command.
            EXPECT_EQ(exception.error(), c.status);
        }
        // Cleared after the failed build, so the check below sees only calls the commands make.
        creo_host::clearCallLog();
        for (const CommandRow& row : kCommands) {
            const auto command = creo_host::registeredCommand(row.name);
            ASSERT_TRUE(command) << row.name << ": the host keeps what was registered";
            // The host keeps the commands but no longer offers them.
            EXPECT_EQ(command->access(0), ACCESS_UNAVAILABLE) << row.name;
            // Called directly, the action returns 0 and does no work.
            EXPECT_EQ(command->action(command->id, nullptr, nullptr), 0) << row.name;
            // Through the host, the command is refused with PRO_TK_CANT_ACCESS.
            EXPECT_EQ(creo_host::runCommand(row.name), PRO_TK_CANT_ACCESS) << row.name;
        }
        EXPECT_TRUE(test_support::toolkitCalls().empty()) << "no command did anything";
        EXPECT_TRUE(addIn().windows().windows().empty());
        // The failed load placed no button.
        EXPECT_TRUE(creo_host::ribbonButtons().empty());
    }
}

// A fault in one of the four files the host reads for the add-in fails the
// ribbon with the host's status, named by the host's name for it, after an
// error record naming that file and what the status means for it.
TEST_F(RibbonTest, AFaultyResourceFileIsNamedWithItsReason)
{
    // remove_all first, so a file can replace a folder left by an earlier spoil.
    const auto write = [](const fs::path& file, const std::string& content) {
        fs::remove_all(file);
        std::ofstream(file, std::ios::binary) << content;
    };
    // Replaces the file with an empty directory, which the host cannot read as a file.
    const auto folder = [](const fs::path& file) {
        fs::remove_all(file);
        fs::create_directory(file);
    };
    const struct {
        const char* file;
        std::function<void(const fs::path& file)> spoil;
        int status;
        // A substring the single error record must contain, not the whole record.
        const char* reason;
    } cases[] = {
        {"lumora_ribbonui.rbn", folder, PRO_TK_CANT_OPEN,
         "Can't load the ribbon file \"lumora_ribbonui.rbn\" from the add-in's text folder: the host cannot "
         "read it (missing, not a regular file, or too large)"},
        {"lumora_ribbonui.rbn", [&](const fs::path& file) { write(file, "tab\n"); }, PRO_TK_INVALID_FILE,
         "ribbon file \"lumora_ribbonui.rbn\" from the add-in's text folder: it is not a valid ribbon "
         "definition"},
        {"msg_user.txt", folder, PRO_TK_CANT_OPEN,
         "message file \"msg_user.txt\" from the add-in's text folder: the host cannot read it"},
        {"msg_user.txt", [&](const fs::path& file) { write(file, "StartRenderButtonLabel: Start\n"); },
         PRO_TK_INVALID_FILE, "message file \"msg_user.txt\" from the add-in's text folder: a line in it"},
        {"msg_user.txt", [&](const fs::path& file) { write(file, ""); }, PRO_TK_MSG_NOT_FOUND,
         "message file \"msg_user.txt\" from the add-in's text folder: it has no text for "
         "StartRenderButtonLabel, StartRenderButtonHelp or StartRenderButtonDescription"},
        {"NimraLogoSmallDark.png", folder, PRO_TK_CANT_OPEN,
         "icon file \"NimraLogoSmallDark.png\" from the add-in's text folder: the host cannot read it"},
        {"MaterialLibrary.png", [&](const fs::path& file) { write(file, ""); }, PRO_TK_INVALID_FILE,
         "icon file \"MaterialLibrary.png\" from the add-in's text folder: it is not a PNG image"},
        {"MaterialLibrary.png", [](const fs::path& file) { fs::remove(file); }, PRO_TK_E_NOT_FOUND,
         "icon file \"MaterialLibrary.png\" from the add-in's text folder: there is no such file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        // A fresh copy per case, so one spoilt file never leaks into the next case.
        test_support::TemporaryDirectory text;
        for (const auto& entry : fs::directory_iterator(kResources))
            if (entry.path().extension() != ".so")
                fs::copy(entry.path(), text.path() / entry.path().filename());
        c.spoil(text.path() / c.file);
        creo_host::reset();
        creo_host::setTextDirectory(text.path());
        try {
            vlr_creo::Ribbon ribbon(&addIn());
            ADD_FAILURE() << "the ribbon was built";
        } catch (const vlr_creo::CreoException& exception) {
            EXPECT_EQ(exception.error(), c.status);
            // what() is the host's own name for the status, not the reason text.
            EXPECT_STREQ(exception.what(), ProToolkitErrorName(c.status));
        }
        const std::vector<std::string> records = errors();
        ASSERT_EQ(records.size(), 1u);
        EXPECT_NE(records[0].find(c.reason), std::string::npos) << records[0];
        // The status name goes in the exception only, and the record carries just the plain
        // reason.
        EXPECT_EQ(records[0].find("PRO_TK_"), std::string::npos) << records[0];
        // Cleared, so the next case's record count starts from zero.
        m_log.clear();
    }
}
