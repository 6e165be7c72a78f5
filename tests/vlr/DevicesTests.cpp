#include <gtest/gtest.h>

#include <string>

#include "RendererTestSupport.h"
#include "tests/support/SdkCallLog.h"
#include "vlr/Error.h"
#include "vlr/Plugin.h"

namespace {

class DevicesTest : public vlrtest::SdkTest {
protected:
    void SetUp() override
    {
        SdkTest::SetUp();
        m_plugin = std::make_unique<vlr::Plugin>("Corvo64.dll");
        m_liveBefore = vlrTestLiveObjectCount();
    }
    void TearDown() override
    {
        EXPECT_EQ(vlrTestLiveObjectCount(), m_liveBefore) << "a probe context was left behind";
        SdkTest::TearDown();
    }

    std::unique_ptr<vlr::Plugin> m_plugin;
    std::size_t m_liveBefore = 0;
};

TEST_F(DevicesTest, OnlyTheCpuGivesOneEntryUnderFlag16)
{
    vlrTestSetDevices(0x10);
    vlrTestSetDeviceName(0x10, "Test CPU");
    const vlr::DeviceMap devices = vlr::queryDevices(*m_plugin, "/tmp/cache");
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(devices.at(16), "Test CPU");
    // Every one of the 17 known devices is probed; the 16 missing ones are
    // skipped on -23 and leave no context.
    EXPECT_EQ(test_support::countSdkCalls("vlrCreateContext"), 17u);
    EXPECT_EQ(test_support::countSdkCalls("vlrObjectDelete"), 1u);
}

TEST_F(DevicesTest, DevicesAreOrderedByFlagAndNamelessOnesLeftOut)
{
    vlrTestSetDevices(0x10 | 0x1 | 0x40000 | 0x2);
    vlrTestSetDeviceName(0x10, "CPU");
    vlrTestSetDeviceName(0x1, "GPU zero");
    vlrTestSetDeviceName(0x40000, "GPU fifteen");
    vlrTestSetDeviceName(0x2, "");  // reports size 0
    const vlr::DeviceMap devices = vlr::queryDevices(*m_plugin, "");
    const vlr::DeviceMap expected = {{0x1, "GPU zero"}, {0x10, "CPU"}, {0x40000, "GPU fifteen"}};
    EXPECT_EQ(devices, expected);
    EXPECT_EQ(devices.begin()->first, 1);
    // The nameless device's context was made and deleted all the same.
    EXPECT_EQ(test_support::countSdkCalls("vlrObjectDelete"), 4u);
}

TEST_F(DevicesTest, NameIsReadWithASizeQueryFirst)
{
    vlrTestSetDevices(0x10);
    vlrTestSetDeviceName(0x10, "Twelve chars");
    vlr::queryDevices(*m_plugin, "");
    const auto infos = test_support::sdkCallsNamed({"vlrContextGetInfo"});
    ASSERT_EQ(infos.size(), 2u);
    EXPECT_NE(infos[0].find(", 0, "), std::string::npos) << infos[0];  // size query: no buffer
    EXPECT_EQ(test_support::callName(infos[1]), "vlrContextGetInfo");
}

TEST_F(DevicesTest, AnyOtherFailureFailsTheWholeQueryWithoutLeaks)
{
    vlrTestSetDevices(0x10 | 0x1);
    vlrTestSetDeviceName(0x10, "CPU");
    vlrTestSetDeviceName(0x1, "GPU");

    // The second probe (flag 0x1) fails to create its context.
    vlrTestInjectFailure("vlrCreateContext", 2, -2, 1);
    try {
        vlr::queryDevices(*m_plugin, "");
        FAIL() << "no exception";
    } catch (const vlr::Error& e) {
        EXPECT_EQ(e.status(), -2);
        EXPECT_STREQ(e.what(), "Out of system memory");
    }

    // Reading a name fails after the context exists: it is still deleted.
    vlrTestInjectFailure("vlrContextGetInfo", 2, -12, 1);
    EXPECT_THROW(vlr::queryDevices(*m_plugin, ""), vlr::Error);
}

}  // namespace
