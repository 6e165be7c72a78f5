/*
 * Tests window tracking in the headless host. A session starts with window 1 current.
 * ProWindowActivate switches the current window. Closing the current window falls back to the
 * lowest-numbered open window, and unknown ids are refused with not found.
 */
#include <gtest/gtest.h>

#include "creo_host/Host.h"
#include "protk/ProWindow.h"
#include "protk_testing/ProHostTesting.h"

namespace {

class HostWindows : public ::testing::Test {
protected:
    // Each test starts from a freshly reset host, so window numbering starts over.
    void SetUp() override { creo_host::reset(); }
};

// A failed query is reported through EXPECT_EQ and this returns 0, which no test expects as a
// window id.
int currentWindow()
{
    int id = 0;
    EXPECT_EQ(ProWindowCurrentGet(&id), PRO_TK_NO_ERROR);
    return id;
}

}  // namespace

TEST_F(HostWindows, SessionStartsWithOneCurrentWindow)
{
    EXPECT_EQ(currentWindow(), 1);
    EXPECT_EQ(ProWindowCurrentGet(nullptr), PRO_TK_BAD_INPUTS);
}

TEST_F(HostWindows, ActivateMakesCurrentAndClosingCurrentFallsBackToLowestOpen)
{
    const int second = creo_host::createWindow();
    const int third = creo_host::createWindow();
    // Creating windows 2 and 3 leaves window 1 current.
    EXPECT_EQ(currentWindow(), 1) << "a new window does not become current";

    EXPECT_EQ(ProWindowActivate(third), PRO_TK_NO_ERROR);
    EXPECT_EQ(currentWindow(), third);
    creo_host::closeWindow(third);
    // With 3 closed, 1 is the lowest open window and becomes current.
    EXPECT_EQ(currentWindow(), 1);

    creo_host::closeWindow(1);
    EXPECT_EQ(currentWindow(), second);
    creo_host::closeWindow(second);
    int id = 42;
    EXPECT_EQ(ProWindowCurrentGet(&id), PRO_TK_E_NOT_FOUND);
    // With no window open, the query fails and leaves its output untouched.
    EXPECT_EQ(id, 42);
}

TEST_F(HostWindows, UnknownWindowIsNotFound)
{
    EXPECT_EQ(ProWindowActivate(7), PRO_TK_E_NOT_FOUND);
    EXPECT_EQ(ProWindowRepaint(7), PRO_TK_E_NOT_FOUND);
    EXPECT_EQ(ProTestWindowClose(7), PRO_TK_E_NOT_FOUND);
    EXPECT_EQ(ProWindowRepaint(1), PRO_TK_NO_ERROR);
    EXPECT_EQ(currentWindow(), 1);
}
