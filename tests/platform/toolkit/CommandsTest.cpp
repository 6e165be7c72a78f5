/*
 * Tests how the host registers toolkit commands and how it reads an application's text-directory
 * files: message files for labels, icons, and ribbon definitions. Each test gets a fresh temporary
 * text directory holding msg.txt, icon.png and icon.txt. Commands added through add use countRun
 * and reportAccess, and SetUp resets the globals those two read. Every file reader must return a
 * status promptly for any kind of file, including pipes, devices, folders and files past a size
 * limit, so each read is run under a limit.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "creo_host/Commands.h"
#include "creo_host/Host.h"
#include "protk/ProCommand.h"
#include "tests/support/BoundedChild.h"
#include "tests/support/TemporaryDirectory.h"

namespace fs = std::filesystem;

namespace {

// How many times countRun ran; the availability test reads it to see whether an action was
// invoked.
int g_runs = 0;
// The value reportAccess returns, so a test can make a command unavailable.
int g_access = ACCESS_AVAILABLE;

int countRun(uiCmdCmdId, uiCmdValue*, void*)
{
    ++g_runs;
    return 0;
}

int reportAccess(uiCmdAccessMode)
{
    return g_access;
}

// An application's text directory with a message file, an icon, and a
// ribbon file written per test.
class HostCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        creo_host::reset();
        creo_host::setTextDirectory(m_text.path());
        g_runs = 0;
        g_access = ACCESS_AVAILABLE;
        // A comment line, a blank line and a value that itself contains " = "; designation keeps
        // everything after the first separator, giving "Goes = far".
        write("msg.txt", "# texts\nGoLabel = Go\nGoHelp = Go now\n\nGoDescription = Goes = far\n");
        // Eight signature bytes followed by other data, which ProCmdIconSet accepts as an image,
        // whereas icon.txt is refused.
        write("icon.png", std::string("\x89PNG\r\n\x1a\n", 8) + "rest");
        write("icon.txt", "not an image");
    }

    void write(const std::string& name, const std::string& content)
    {
        std::ofstream(m_text.path() / name, std::ios::binary) << content;
    }

    uiCmdCmdId add(const char* name)
    {
        uiCmdCmdId id = nullptr;
        // Priority 7, allowed in non-active windows and not in accessory ones; these values are
        // checked against the registered command later.
        EXPECT_EQ(ProCmdActionAdd(name, countRun, 7, reportAccess, PRO_B_TRUE, PRO_B_FALSE, &id),
                  PRO_TK_NO_ERROR);
        return id;
    }

    test_support::TemporaryDirectory m_text;
};

}  // namespace

TEST_F(HostCommands, RegistrationDesignationAndIcon)
{
    const uiCmdCmdId id = add("Go");
    uiCmdCmdId again = nullptr;
    // A duplicate name, an empty name and a null action are each refused.
    EXPECT_EQ(ProCmdActionAdd("Go", countRun, 1, reportAccess, PRO_B_FALSE, PRO_B_FALSE, &again),
              PRO_TK_E_ALREADY_EXISTS);
    EXPECT_EQ(ProCmdActionAdd("", countRun, 1, reportAccess, PRO_B_FALSE, PRO_B_FALSE, &again),
              PRO_TK_BAD_INPUTS);
    EXPECT_EQ(ProCmdActionAdd("Other", nullptr, 1, reportAccess, PRO_B_FALSE, PRO_B_FALSE, &again),
              PRO_TK_BAD_INPUTS);

    // A missing key gives PRO_TK_MSG_NOT_FOUND and a missing file gives PRO_TK_CANT_OPEN; neither
    // marks the command as designated.
    EXPECT_EQ(ProCmdDesignate(id, "GoLabel", "GoHelp", "Missing", L"msg.txt"), PRO_TK_MSG_NOT_FOUND);
    EXPECT_EQ(ProCmdDesignate(id, "GoLabel", "GoHelp", "GoDescription", L"none.txt"), PRO_TK_CANT_OPEN);
    EXPECT_FALSE(creo_host::registeredCommand("Go")->designated);
    EXPECT_EQ(ProCmdDesignate(id, "GoLabel", "GoHelp", "GoDescription", L"msg.txt"), PRO_TK_NO_ERROR);

    // A missing icon gives PRO_TK_E_NOT_FOUND, and a file without the image signature gives
    // PRO_TK_INVALID_FILE.
    EXPECT_EQ(ProCmdIconSet(id, "missing.png"), PRO_TK_E_NOT_FOUND);
    EXPECT_EQ(ProCmdIconSet(id, "icon.txt"), PRO_TK_INVALID_FILE);
    EXPECT_EQ(ProCmdIconSet(id, "icon.png"), PRO_TK_NO_ERROR);

    const auto command = creo_host::registeredCommand("Go");
    ASSERT_TRUE(command);
    EXPECT_EQ(command->id, id);
    EXPECT_EQ(command->priority, 7);
    EXPECT_TRUE(command->allowInNonActiveWindow);
    EXPECT_FALSE(command->allowInAccessoryWindow);
    EXPECT_EQ(command->label, "Go");
    EXPECT_EQ(command->help, "Go now");
    EXPECT_EQ(command->description, "Goes = far");
    EXPECT_EQ(command->icon, "icon.png");

    // Reset forgets the registrations, and the old id no longer names a command.
    creo_host::reset();
    EXPECT_FALSE(creo_host::registeredCommand("Go"));
    EXPECT_EQ(ProCmdIconSet(id, "icon.png"), PRO_TK_E_NOT_FOUND)
        << "an id from before the reset names nothing";
}

TEST_F(HostCommands, RibbonFileIsTakenWholeOrRefused)
{
    add("Go");
    add("Stop");
    // Each file breaks one rule and the whole load fails: an unknown command, a group before any
    // tab, a button before any group, two names on one button line, an unknown keyword, and a tab
    // with nothing placed.
    const struct {
        const char* content;
        int status;
    } cases[] = {
        {"tab T\ngroup G\nbutton Go\nbutton Unknown\n", PRO_TK_E_NOT_FOUND},
        {"group G\nbutton Go\n", PRO_TK_INVALID_FILE},
        {"tab T\nbutton Go\n", PRO_TK_INVALID_FILE},
        {"tab T\ngroup G\nbutton Go Stop\n", PRO_TK_INVALID_FILE},
        {"tab T\ngroup G\nicon Go\n", PRO_TK_INVALID_FILE},
        {"# nothing placed\ntab T\n", PRO_TK_INVALID_FILE},
    };
    for (const auto& c : cases) {
        write("ribbon.rbn", c.content);
        EXPECT_EQ(ProRibbonDefinitionfileLoad(L"ribbon.rbn"), c.status) << c.content;
    }
    EXPECT_EQ(ProRibbonDefinitionfileLoad(L"missing.rbn"), PRO_TK_CANT_OPEN);
    // None of the failed loads left a button behind.
    EXPECT_TRUE(creo_host::ribbonButtons().empty());

    // Tab and group lines take an id followed by a free label. Comments, blank lines and leading
    // spaces are accepted, and each button is reported as a tab/group/command path.
    write("ribbon.rbn", "# the commands\ntab Main Main tab\n\ngroup Run Run it\n  button Go\nbutton Stop\n");
    EXPECT_EQ(ProRibbonDefinitionfileLoad(L"ribbon.rbn"), PRO_TK_NO_ERROR);
    EXPECT_EQ(creo_host::ribbonButtons(), (std::vector<std::string>{"Main/Run/Go", "Main/Run/Stop"}));
}

// Whatever stands under an application's file name is answered at once: a
// named pipe or a device must not block or never end the host's read.
TEST_F(HostCommands, EveryKindOfFileIsAnsweredAtOnceWithItsStatus)
{
    const uiCmdCmdId id = add("Go");
    const std::string ribbon = "tab T\ngroup G\nbutton Go\n";
    const std::string messages = "GoLabel = Go\nGoHelp = Go now\nGoDescription = Goes\n";
    const std::string png = std::string("\x89PNG\r\n\x1a\n", 8);
    const struct {
        const char* reader;
        // The byte limit: 1 << 20 for ribbon and message files and 4 << 20 for icons.
        std::uintmax_t largest;
        std::string valid;    // padded beyond the limit for the oversized file
        std::string damaged;  // not in the reader's format
        std::function<int(const std::wstring& file)> read;
        int empty;  // the status for an empty file
    } readers[] = {
        {"ribbon", 1 << 20, ribbon, "tab T\ngroup\n",
         [](const std::wstring& file) { return ProRibbonDefinitionfileLoad(file.c_str()); },
         PRO_TK_INVALID_FILE},
        {"message", 1 << 20, messages, "GoLabel: Go\n",
         [id](const std::wstring& file) {
             return ProCmdDesignate(id, "GoLabel", "GoHelp", "GoDescription", file.c_str());
         },
         PRO_TK_MSG_NOT_FOUND},
        {"icon", 4 << 20, png, "\x89PNG",
         [id](const std::wstring& file) { return ProCmdIconSet(id, fs::path(file).string().c_str()); },
         PRO_TK_INVALID_FILE},
    };
    for (const auto& r : readers) {
        const fs::path dir = m_text.path() / r.reader;
        fs::create_directory(dir);
        const struct {
            const char* kind;
            std::function<fs::path()> make;
            int status;
        } kinds[] = {
            {"named pipe",
             [&] {
                 mkfifo((dir / "pipe").c_str(), 0600);
                 return dir / "pipe";
             },
             PRO_TK_CANT_OPEN},
            {"endless device", [] { return fs::path("/dev/zero"); }, PRO_TK_CANT_OPEN},
            {"folder",
             [&] {
                 fs::create_directory(dir / "folder");
                 return dir / "folder";
             },
             PRO_TK_CANT_OPEN},
            {"oversized",
             [&] {
                 // The valid text, then "#", then largest - valid.size() spaces makes largest + 1
                 // bytes, one past the limit; for the ribbon that is 1048577 bytes.
                 std::ofstream(dir / "large", std::ios::binary)
                     << r.valid << "#" << std::string(r.largest - r.valid.size(), ' ');
                 return dir / "large";
             },
             PRO_TK_CANT_OPEN},
            {"empty",
             [&] {
                 // Opening the stream and dropping it at once leaves a file of zero bytes.
                 std::ofstream(dir / "empty", std::ios::binary);
                 return dir / "empty";
             },
             r.empty},
            {"damaged",
             [&] {
                 std::ofstream(dir / "damaged", std::ios::binary) << r.damaged;
                 return dir / "damaged";
             },
             PRO_TK_INVALID_FILE},
            {"largest valid",
             [&] {
                 // The same layout with one space fewer comes to exactly largest bytes, which must
                 // still load, so trailing padding must not change the result.
                 std::ofstream(dir / "full", std::ios::binary)
                     << r.valid << "#" << std::string(r.largest - r.valid.size() - 1, ' ');
                 return dir / "full";
             },
             PRO_TK_NO_ERROR},
        };
        for (const auto& k : kinds) {
            const fs::path file = k.make();
            // runWithin gives an empty result when the read does not end within its limit of 5, so
            // a blocking read fails the assertion instead of hanging the test; the status comes
            // back as text.
            const auto status =
                test_support::runWithin(5, [&] { return std::to_string(r.read(file.wstring())); });
            ASSERT_TRUE(status) << r.reader << " file, " << k.kind << ": the read did not end";
            EXPECT_EQ(*status, std::to_string(k.status)) << r.reader << " file, " << k.kind;
        }
    }
}

TEST_F(HostCommands, PressingRunsTheActionOnlyWhenAvailable)
{
    add("Go");
    // runCommand checks reportAccess first: ACCESS_UNAVAILABLE gives PRO_TK_CANT_ACCESS without
    // running the action, and an unknown name gives PRO_TK_E_NOT_FOUND.
    EXPECT_EQ(creo_host::runCommand("Go"), PRO_TK_NO_ERROR);
    EXPECT_EQ(g_runs, 1);
    g_access = ACCESS_UNAVAILABLE;
    EXPECT_EQ(creo_host::runCommand("Go"), PRO_TK_CANT_ACCESS);
    EXPECT_EQ(g_runs, 1);
    EXPECT_EQ(creo_host::runCommand("Nothing"), PRO_TK_E_NOT_FOUND);
}
