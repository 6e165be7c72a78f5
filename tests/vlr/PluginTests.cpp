/*
 * Checks that constructing vlr::Plugin registers the named library with the SDK in exactly one
 * call. It also checks that an unknown library is reported with its name in quotes, and that an
 * empty name throws AssertionError.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "RendererTestSupport.h"
#include "tests/support/SdkCallLog.h"
#include "vlr/Assert.h"
#include "vlr/Plugin.h"

namespace {

using PluginTest = vlrtest::SdkTest;

TEST_F(PluginTest, RegistersTheRenderCore)
{
    const vlr::Plugin plugin("Corvo64.dll");
    EXPECT_EQ(plugin.libraryName(), "Corvo64.dll");
    EXPECT_NE(plugin.id(), -1);
    ASSERT_EQ(test_support::sdkCalls().size(), 1u);
    EXPECT_EQ(test_support::sdkCalls()[0], "vlrRegisterPlugin(\"Corvo64.dll\")");
}

TEST_F(PluginTest, UnknownLibraryNamesTheLibraryInQuotes)
{
    try {
        vlr::Plugin plugin("Missing64.dll");
        FAIL() << "registered an unknown library";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Can't load library \"Missing64.dll\"");
    }
}

TEST_F(PluginTest, EmptyLibraryNameIsRefusedBeforeTheSdkIsAsked)
{
    // A call count of 0 shows the empty name is refused before the SDK is asked anything.
    EXPECT_THROW(vlr::Plugin plugin(""), vlr::AssertionError);
    EXPECT_EQ(vlrTestCallCount(), 0u);
}

}  // namespace
