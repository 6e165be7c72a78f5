// Tests of the add-in's user interface and dialogs against the headless
// host's dialog toolkit: a clean host per test, the host calls made since a
// point, the error records written meanwhile and a check that every host
// allocation went back exactly once.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "creo_host/Host.h"
#include "protk_testing/ProHostTesting.h"
#include "protk_testing/ProUITesting.h"
#include "protk_testing/Win32Testing.h"
#include "tests/support/ToolkitCallLog.h"
#include "tests/vlr/RendererTestSupport.h"

namespace ui_test {

namespace ui = protk::ui;

// The component as the host holds it; a test failure when there is none.
inline ui::Component hostComponent(const std::string& dialog, const std::string& name)
{
    const auto found = ui::component(dialog, name);
    if (!found) {
        ADD_FAILURE() << "no component " << name << " in " << dialog;
        return ui::Component{};
    }
    return *found;
}

// The expected dump in the file beside these tests; with VLR_UPDATE_DUMPS
// set in the environment the file is written from the actual dump instead.
inline void expectDumpMatchesFile(const std::string& dump, const std::string& fileName)
{
    const std::string path = std::string(VLR_TEST_SOURCE_DIR) + "/tests/vlr_creo/Ui/" + fileName;
    if (std::getenv("VLR_UPDATE_DUMPS")) {
        std::ofstream(path, std::ios::binary) << dump;
        return;
    }
    std::ifstream file(path, std::ios::binary);
    ASSERT_TRUE(file) << "no expected dump " << path;
    const std::string expected{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    EXPECT_EQ(dump, expected);
}

class UiTest : public ::testing::Test {
protected:
    void SetUp() override { creo_host::reset(); }

    void TearDown() override
    {
        const ui::Allocations allocations = ui::allocations();
        EXPECT_EQ(allocations.live, 0u) << "host allocations not freed";
        EXPECT_EQ(allocations.badFrees, 0u) << "bad frees of host allocations";
        EXPECT_EQ(allocations.handedOut, allocations.freed);
        creo_host::reset();
    }

    std::vector<std::string> errors() const { return m_log.messages(vlrtest::Severity::error); }

    vlrtest::LogCapture m_log{vlrtest::Severity::error};
};

}  // namespace ui_test
