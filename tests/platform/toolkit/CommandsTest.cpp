#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "creo_host/Commands.h"
#include "creo_host/Host.h"
#include "protk/ProCommand.h"
#include "tests/support/TemporaryDirectory.h"

namespace fs = std::filesystem;

namespace {

int g_runs = 0;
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
        write("msg.txt", "# texts\nGoLabel = Go\nGoHelp = Go now\n\nGoDescription = Goes = far\n");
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
    EXPECT_EQ(ProCmdActionAdd("Go", countRun, 1, reportAccess, PRO_B_FALSE, PRO_B_FALSE, &again),
              PRO_TK_E_ALREADY_EXISTS);
    EXPECT_EQ(ProCmdActionAdd("", countRun, 1, reportAccess, PRO_B_FALSE, PRO_B_FALSE, &again),
              PRO_TK_BAD_INPUTS);
    EXPECT_EQ(ProCmdActionAdd("Other", nullptr, 1, reportAccess, PRO_B_FALSE, PRO_B_FALSE, &again),
              PRO_TK_BAD_INPUTS);

    EXPECT_EQ(ProCmdDesignate(id, "GoLabel", "GoHelp", "Missing", L"msg.txt"), PRO_TK_MSG_NOT_FOUND);
    EXPECT_EQ(ProCmdDesignate(id, "GoLabel", "GoHelp", "GoDescription", L"none.txt"), PRO_TK_CANT_OPEN);
    EXPECT_FALSE(creo_host::registeredCommand("Go")->designated);
    EXPECT_EQ(ProCmdDesignate(id, "GoLabel", "GoHelp", "GoDescription", L"msg.txt"), PRO_TK_NO_ERROR);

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

    creo_host::reset();
    EXPECT_FALSE(creo_host::registeredCommand("Go"));
    EXPECT_EQ(ProCmdIconSet(id, "icon.png"), PRO_TK_E_NOT_FOUND)
        << "an id from before the reset names nothing";
}

TEST_F(HostCommands, RibbonFileIsTakenWholeOrRefused)
{
    add("Go");
    add("Stop");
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
    EXPECT_TRUE(creo_host::ribbonButtons().empty());

    write("ribbon.rbn", "# the commands\ntab Main Main tab\n\ngroup Run Run it\n  button Go\nbutton Stop\n");
    EXPECT_EQ(ProRibbonDefinitionfileLoad(L"ribbon.rbn"), PRO_TK_NO_ERROR);
    EXPECT_EQ(creo_host::ribbonButtons(), (std::vector<std::string>{"Main/Run/Go", "Main/Run/Stop"}));
}

TEST_F(HostCommands, PressingRunsTheActionOnlyWhenAvailable)
{
    add("Go");
    EXPECT_EQ(creo_host::runCommand("Go"), PRO_TK_NO_ERROR);
    EXPECT_EQ(g_runs, 1);
    g_access = ACCESS_UNAVAILABLE;
    EXPECT_EQ(creo_host::runCommand("Go"), PRO_TK_CANT_ACCESS);
    EXPECT_EQ(g_runs, 1);
    EXPECT_EQ(creo_host::runCommand("Nothing"), PRO_TK_E_NOT_FOUND);
}
