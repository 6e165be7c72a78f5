// The dialog tests' fixture: a fresh host for each test, grid places, and a
// recorder for the actions the host runs.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "creo_host/Host.h"
#include "protk/ProUI.h"
#include "protk/ProUIDialog.h"
#include "protk_testing/ProUITesting.h"

namespace dialog_test {

// Row and column, one cell, attached on all sides, resizable, no offsets.
inline ProUIGridopts at(int row, int column)
{
    return ProUIGridopts{row, column, 1, 1, 1, 1, 1, 1, 1, 1, -1, -1, -1, -1};
}

// Every action the host runs, as "dialog/component", in order; an action
// registered with a Recorder as application data records there.
struct Recorder {
    std::vector<std::string> calls;

    static void action(const char* dialog, const char* component, ProAppData appdata)
    {
        static_cast<Recorder*>(appdata)->calls.push_back(std::string(dialog) + "/" + component);
    }
};

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override { creo_host::reset(); }
    void TearDown() override { creo_host::reset(); }
};

// A dialog "D" holding a layout "L" at (0, 0): the place for a test of one
// component added to a layout.
class LayoutDialogTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        const ProUIGridopts place = at(0, 0);
        ASSERT_EQ(ProUIDialogCreate("D", nullptr), 0);
        ASSERT_EQ(ProUIDialogLayoutAdd("D", "L", &place), 0);
    }
};

}  // namespace dialog_test
