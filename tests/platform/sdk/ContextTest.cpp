// Plug-in registration, context creation, the device probe and context
// parameters.
#include <cstring>
#include <map>

#include "SdkFixture.h"

namespace {

// Context tests built on the shared fixture, with helpers that create an extra context and read a
// device's name.
class Context : public SdkFixture {
protected:
    // Uses the fixture's registered plug-in and the string "cache", varying only the device flags
    // and the version. A context that succeeds is handed to keep.
    int create(unsigned flags, vlr_context* out, int apiVersion = VLR_API_VERSION)
    {
        const int status = vlrCreateContext(apiVersion, &m_plugin, 1, flags, nullptr, "cache", out);
        if (status == VLR_SUCCESS) keep(*out);
        return status;
    }

    // The device name the way a caller probes it: size, then the text
    // through a buffer one byte larger.
    std::string deviceName(vlr_context context, unsigned key)
    {
        // The size starts at 99, so an empty name only reads back as 0 if the size query really
        // wrote it.
        size_t size = 99;
        EXPECT_EQ(VLR_SUCCESS, vlrContextGetInfo(context, key, 0, nullptr, &size));
        // For "Test GPU" the size is 8 and the buffer holds 9 bytes, so written should be 9. The
        // 'x' fill would make a missing NUL show up in the returned text.
        std::string buffer(size + 1, 'x');
        size_t written = 0;
        EXPECT_EQ(VLR_SUCCESS, vlrContextGetInfo(context, key, buffer.size(), buffer.data(), &written));
        EXPECT_EQ(size + 1, written) << "the text and its terminating NUL";
        return buffer.c_str();
    }
};

TEST_F(Context, OnlyTheRenderCoreRegisters)
{
    // The fixture has already registered this name once, and a second registration gets a new,
    // different index.
    const int second = vlrRegisterPlugin("Corvo64.dll");
    EXPECT_GE(second, 0);
    EXPECT_NE(m_plugin, second);
    EXPECT_EQ(-1, vlrRegisterPlugin("Other64.dll"));
    EXPECT_EQ(-1, vlrRegisterPlugin(""));
    EXPECT_EQ(-1, vlrRegisterPlugin(nullptr));
}

TEST_F(Context, CreationChecksVersionPluginsAndDevice)
{
    vlr_context context = nullptr;
    // An index 100 past the registered one names no plug-in.
    const int unknownPlugin = m_plugin + 100;
    // A version number that differs from VLR_API_VERSION is refused with its own status, even
    // though the flags and the plug-in are valid.
    EXPECT_EQ(VLR_ERROR_INVALID_API_VERSION, create(0x10, &context, 0x103304));
    EXPECT_EQ(VLR_ERROR_INVALID_PARAMETER,
              vlrCreateContext(VLR_API_VERSION, &unknownPlugin, 1, 0x10, nullptr, "", &context));
    EXPECT_EQ(VLR_ERROR_NULLPTR, vlrCreateContext(VLR_API_VERSION, nullptr, 1, 0x10, nullptr, "", &context));
    // Flags pick devices. No flag at all is an invalid parameter, while a device that is not
    // offered, or more than one device, is unsupported.
    EXPECT_EQ(VLR_ERROR_INVALID_PARAMETER, create(0, &context)) << "no device";
    EXPECT_EQ(VLR_ERROR_UNSUPPORTED, create(0x1, &context)) << "a device the stand-in lacks";
    EXPECT_EQ(VLR_ERROR_UNSUPPORTED, create(0x11, &context)) << "two devices";
    EXPECT_EQ(VLR_ERROR_INVALID_PARAMETER, vlrContextSetActivePlugin(m_context, unknownPlugin));
    EXPECT_EQ(VLR_SUCCESS, vlrContextSetActivePlugin(m_context, m_plugin));

    // A reset forgets the registered plug-ins.
    vlrTestReset();
    EXPECT_EQ(VLR_ERROR_INVALID_PARAMETER, create(0x10, &context));
}

TEST_F(Context, DeviceProbeFindsTheOfferedDevicesByName)
{
    // Four devices are offered. Flags 0x4 and 0x40000 are left out, so creating contexts for them
    // returns UNSUPPORTED and is skipped, which leaves exactly 4 names.
    vlrTestSetDevices(0x10 | 0x1 | 0x800 | 0x2);
    vlrTestSetDeviceName(0x1, "Test GPU");
    vlrTestSetDeviceName(0x2, "");

    // Each device flag is paired with the info key that reads its name. 0x10 pairs with the CPU
    // name key, as the next test confirms.
    const std::map<unsigned, unsigned> nameKeys = {{0x10, 0x12B}, {0x1, 0x127},   {0x2, 0x128},
                                                   {0x4, 0x129},  {0x800, 0x142}, {0x40000, 0x149}};
    std::map<unsigned, std::string> found;
    for (const auto& [flag, key] : nameKeys) {
        vlr_context context = nullptr;
        const int status = create(flag, &context);
        if (status == VLR_ERROR_UNSUPPORTED) continue;
        ASSERT_EQ(VLR_SUCCESS, status) << flag;
        found[flag] = deviceName(context, key);
    }
    ASSERT_EQ(4u, found.size());
    EXPECT_EQ("Test GPU", found[0x1]);
    EXPECT_EQ("", found[0x2]) << "an empty name reports size 0";
    EXPECT_FALSE(found[0x800].empty());
    // rfind with position 0 tests for a prefix: a result of 0 means the name starts with "CPU
    // (Embree, ".
    EXPECT_EQ(0u, found[0x10].rfind("CPU (Embree, ", 0)) << found[0x10];
    EXPECT_NE(std::string::npos, found[0x10].find(" threads)"));
}

TEST_F(Context, InfoCopiesNoMoreThanAsked)
{
    // The name has six characters, so the copies of 4 and 6 bytes below fall short of the length
    // and exactly meet it.
    vlrTestSetDeviceName(0x10, "ABCDEF");
    size_t size = 0;
    ASSERT_EQ(VLR_SUCCESS, vlrContextGetInfo(m_context, VLR_CONTEXT_CPU_NAME, 0, nullptr, &size));
    EXPECT_EQ(6u, size) << "the length without the NUL";

    char buffer[8];
    // The '#' fill shows where each copy stopped.
    std::memset(buffer, '#', sizeof buffer);
    size_t written = 0;
    // A 4-byte limit copies "ABCD" with no NUL, and written reports the 4 bytes copied rather than
    // the full length.
    ASSERT_EQ(VLR_SUCCESS, vlrContextGetInfo(m_context, VLR_CONTEXT_CPU_NAME, 4, buffer, &written));
    EXPECT_EQ(4u, written);
    EXPECT_EQ(0, std::memcmp(buffer, "ABCD##", 6));

    // A 6-byte limit holds all six characters but no NUL, so byte 6 keeps its '#'.
    ASSERT_EQ(VLR_SUCCESS, vlrContextGetInfo(m_context, VLR_CONTEXT_CPU_NAME, 6, buffer, &written));
    EXPECT_EQ(6u, written) << "no room for the NUL";
    EXPECT_EQ('#', buffer[6]);

    EXPECT_EQ(VLR_SUCCESS, vlrContextGetInfo(m_context, VLR_CONTEXT_GPU0_NAME, 0, nullptr, &size));
    EXPECT_EQ(0u, size) << "a device that is not offered has no name";
    // An unknown info key is refused as an invalid parameter, unlike an unoffered device, which
    // answers with size 0.
    EXPECT_EQ(VLR_ERROR_INVALID_PARAMETER, vlrContextGetInfo(m_context, 0x1303, 0, nullptr, &size));
}

TEST_F(Context, ParametersByName)
{
    EXPECT_EQ(VLR_SUCCESS, vlrContextSetParameter1u(m_context, "preview", 1));
    EXPECT_EQ(VLR_SUCCESS, vlrContextSetParameter1f(m_context, "raycastepsilon", 0.02f));
    EXPECT_EQ(VLR_SUCCESS, vlrContextSetParameter1u(m_context, "maxRecursion", 5));
    EXPECT_EQ(VLR_SUCCESS, vlrContextSetParameter1u(m_context, "texturecompression", 1));
    // Names are case-sensitive and each takes one type. A float out of range ("raycastepsilon" at
    // -1) counts as an invalid parameter, not a type error.
    EXPECT_EQ(VLR_ERROR_INVALID_PARAMETER, vlrContextSetParameter1u(m_context, "Preview", 1));
    EXPECT_EQ(VLR_ERROR_INVALID_PARAMETER, vlrContextSetParameter1f(m_context, "gamma", 2.2f));
    EXPECT_EQ(VLR_ERROR_INVALID_PARAMETER_TYPE, vlrContextSetParameter1u(m_context, "raycastepsilon", 1));
    EXPECT_EQ(VLR_ERROR_INVALID_PARAMETER_TYPE, vlrContextSetParameter1f(m_context, "maxRecursion", 1.f));
    EXPECT_EQ(VLR_ERROR_INVALID_PARAMETER, vlrContextSetParameter1f(m_context, "raycastepsilon", -1.f));
    EXPECT_EQ(VLR_ERROR_NULLPTR, vlrContextSetParameter1u(m_context, nullptr, 1));
}

TEST_F(Context, RenderNeedsAColourOutputButNoScene)
{
    // Rendering needs a colour output but no scene. Slot 1 is refused, and clearing the colour
    // slot with null makes rendering fail again.
    EXPECT_EQ(VLR_ERROR_INVALID_PARAMETER, vlrContextRender(m_context));
    vlr_framebuffer output = makeFrameBuffer(8, 4);
    ASSERT_EQ(VLR_SUCCESS, vlrContextSetAOV(m_context, VLR_AOV_COLOR, output));
    EXPECT_EQ(VLR_ERROR_INVALID_PARAMETER, vlrContextSetAOV(m_context, 1, output));
    EXPECT_EQ(VLR_SUCCESS, vlrContextRender(m_context)) << "no scene: the background";
    ASSERT_EQ(VLR_SUCCESS, vlrContextSetScene(m_context, makeScene()));
    EXPECT_EQ(VLR_SUCCESS, vlrContextRender(m_context)) << "an empty scene";
    EXPECT_EQ(VLR_SUCCESS, vlrContextSetAOV(m_context, VLR_AOV_COLOR, nullptr));
    EXPECT_EQ(VLR_ERROR_INVALID_PARAMETER, vlrContextRender(m_context));
}

}  // namespace
