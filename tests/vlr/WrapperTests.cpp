/*
 * Checks that the vlr wrapper classes own SDK objects. Each wrapper deletes its handle once, with
 * the delete function that matches its kind. A failed create, or a failed setup call made right
 * after creating, throws vlr::Error with the status and leaves no live object. Moved-from wrappers
 * make no calls, and failed deletes are logged instead of thrown. The fixture counts live SDK
 * objects against a baseline taken after SdkTest::SetUp, and injected failures and the SDK call
 * log let the tests steer and watch every call the wrappers make.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "RendererTestSupport.h"
#include "tests/support/SdkCallLog.h"
#include "tests/support/TemporaryDirectory.h"
#include "vlr/Assert.h"
#include "vlr/Camera.h"
#include "vlr/Context.h"
#include "vlr/Contextx.h"
#include "vlr/Error.h"
#include "vlr/FrameBuffer.h"
#include "vlr/Image.h"
#include "vlr/LightDirectional.h"
#include "vlr/LightEnvironment.h"
#include "vlr/LightPoint.h"
#include "vlr/LightSky.h"
#include "vlr/LightSpot.h"
#include "vlr/MaterialNode.h"
#include "vlr/MaterialSystem.h"
#include "vlr/Materialx.h"
#include "vlr/Plugin.h"
#include "vlr/Scene.h"
#include "vlr/Shape.h"
#include "vlr/Utf8.h"

namespace {

// One triangle.
const float kPositions[] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
// Normals, uvs and indices match the three vertices of kPositions: one normal and one uv per
// vertex, and one face that uses all three.
const float kNormals[] = {0, 0, 1, 0, 0, 1, 0, 0, 1};
const float kUvs[] = {0, 0, 1, 0, 0, 1};
const int kIndices[] = {0, 1, 2};
const int kFaces[] = {3};

// Returns the Shape by value, so Shape must be movable. Both the mesh-creation case and the
// visibility-failure test build their shape here.
vlr::Shape makeTriangle(vlr::Context& context)
{
    // Byte strides follow from the arrays: 3 floats per position or normal give 12, and 2 floats
    // per uv give 8. The same kIndices array fills all three index arguments, and kFaces holds one
    // face of 3 vertices.
    return vlr::Shape(context, kPositions, 3, 12, kNormals, 3, 12, kUvs, 3, 8, kIndices, 4, kIndices, 4,
                      kIndices, 4, kFaces, 1, true);
}

class WrapperTest : public vlrtest::SdkTest {
protected:
    void SetUp() override
    {
        SdkTest::SetUp();
        // The baseline is taken after the base fixture's own setup, so liveObjects() counts only
        // objects created by the test body.
        m_liveBefore = vlrTestLiveObjectCount();
        // Every Context in these tests is made for this plugin.
        m_plugin = std::make_unique<vlr::Plugin>("Corvo64.dll");
    }

    std::size_t liveObjects() const { return vlrTestLiveObjectCount() - m_liveBefore; }

    std::size_t m_liveBefore = 0;
    std::unique_ptr<vlr::Plugin> m_plugin;
};

TEST_F(WrapperTest, EveryKindIsDeletedByItsWrapper)
{
    {
        // Passes creation flags 16, which the test then reads back from the wrapper's
        // m_creationFlags member.
        vlr::Context context(*m_plugin, "", 16);
        EXPECT_EQ(context.m_creationFlags, 16u);
        vlr::MaterialSystem materialSystem(context);
        vlr::Contextx contextx(materialSystem);
        vlr::Scene scene(context);
        vlr::Camera camera(context);
        vlr::Shape shape = makeTriangle(context);
        vlr::MaterialNode node(materialSystem, 14);
        // 16 zero bytes cover the 2 x 2 image with 4 components declared on the next line.
        const unsigned char pixels[4 * 4] = {};
        vlr::Image image(context, 2, 2, 4, 1, pixels);
        vlr::FrameBuffer frameBuffer(context, 4, 4, 4, 3);
        vlr::LightPoint point(context);
        vlr::LightDirectional directional(context);
        vlr::LightSpot spot(context);
        vlr::LightEnvironment environment(context);
        vlr::LightSky sky(context);
        vlr::Materialx material(contextx, 1);
        // The 15 live objects are the 15 wrappers declared above, one object each.
        EXPECT_EQ(liveObjects(), 15u);
    }
    // Leaving the scope runs every destructor, and each one must delete its object, so the count
    // drops back to the baseline.
    EXPECT_EQ(liveObjects(), 0u);
}

TEST_F(WrapperTest, SupportObjectsUseTheirOwnDeleteFunctions)
{
    vlr::Context context(*m_plugin, "", 16);
    vlr::MaterialSystem materialSystem(context);
    {
        vlr::Contextx contextx(materialSystem);
        {
            vlr::Materialx material(contextx, 1);
        }
        // Materialx is released through vlrxMaterialDelete, never the generic vlrObjectDelete.
        EXPECT_EQ(test_support::countSdkCalls("vlrxMaterialDelete"), 1u);
        EXPECT_EQ(test_support::countSdkCalls("vlrObjectDelete"), 0u);
    }
    // Contextx likewise has its own delete function.
    EXPECT_EQ(test_support::countSdkCalls("vlrxDeleteContext"), 1u);
    EXPECT_EQ(test_support::countSdkCalls("vlrObjectDelete"), 0u);
}

TEST_F(WrapperTest, FailedCreationThrowsTheStatusAndLeavesNothing)
{
    vlr::Context context(*m_plugin, "", 16);
    vlr::MaterialSystem materialSystem(context);
    vlr::Contextx contextx(materialSystem);
    // The context, material system and contextx above are already live. After each failing case
    // the count must come back to this value, not to zero.
    const std::size_t live = liveObjects();
    // 12 bytes are enough for the 2 x 2 image with 3 components in the image case.
    const unsigned char pixels[3 * 4] = {};

    // Pairs each SDK create function with a lambda that builds the wrapper calling it. If
    // construction succeeded, the wrapper would be destroyed when the lambda returns.
    const struct {
        const char* function;
        std::function<void()> make;
    } cases[] = {
        {"vlrCreateContext",
         [&] {
             vlr::Context c(*m_plugin, "", 16);
         }},
        {"vlrContextCreateMaterialSystem",
         [&] {
             vlr::MaterialSystem m(context);
         }},
        {"vlrxCreateContext",
         [&] {
             vlr::Contextx c(materialSystem);
         }},
        {"vlrContextCreateScene",
         [&] {
             vlr::Scene s(context);
         }},
        {"vlrContextCreateCamera",
         [&] {
             vlr::Camera c(context);
         }},
        {"vlrContextCreateMesh",
         [&] {
             makeTriangle(context);
         }},
        {"vlrMaterialSystemCreateNode",
         [&] {
             vlr::MaterialNode n(materialSystem, 14);
         }},
        {"vlrContextCreateImage",
         [&] {
             vlr::Image i(context, 2, 2, 3, 1, pixels);
         }},
        {"vlrContextCreateImageFromFile",
         [&] {
             // The file is missing, but the injected failure decides the outcome, so this case
             // tests the wrapper's handling of the status and not the path.
             vlr::Image i(context, "/no/such/file.png");
         }},
        {"vlrContextCreateFrameBuffer",
         [&] {
             vlr::FrameBuffer f(context, 2, 2, 4, 3);
         }},
        {"vlrContextCreatePointLight",
         [&] {
             vlr::LightPoint l(context);
         }},
        {"vlrContextCreateDirectionalLight",
         [&] {
             vlr::LightDirectional l(context);
         }},
        {"vlrContextCreateSpotLight",
         [&] {
             vlr::LightSpot l(context);
         }},
        {"vlrContextCreateEnvironmentLight",
         [&] {
             vlr::LightEnvironment l(context);
         }},
        {"vlrContextCreateSkyLight",
         [&] {
             vlr::LightSky l(context);
         }},
        {"vlrxCreateMaterial",
         [&] {
             vlr::Materialx m(contextx, 1);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.function);
        // Makes c.function fail with status -3 so the wrapper's constructor sees a failed create.
        vlrTestInjectFailure(c.function, 1, -3, 1);
        try {
            c.make();
            // Reached only when construction did not throw.
            ADD_FAILURE() << "no exception";
        } catch (const vlr::Error& e) {
            EXPECT_EQ(e.status(), -3);
            // The message is the text for status -3, not the name of the failing function.
            EXPECT_STREQ(e.what(), "Out of video memory");
        }
        EXPECT_EQ(liveObjects(), live);
    }
}

TEST_F(WrapperTest, FailedSetUpAfterCreationDeletesTheNewObject)
{
    // The context is created before the active plugin is set. When that second call fails, the
    // constructor must delete the new context before throwing, which is why the count stays 0.
    vlrTestInjectFailure("vlrContextSetActivePlugin", 1, -15, 1);
    EXPECT_THROW(vlr::Context(*m_plugin, "", 16), vlr::Error);
    EXPECT_EQ(liveObjects(), 0u);

    vlr::Context context(*m_plugin, "", 16);
    // Constructing a Shape includes a visibility call; its failure must delete the mesh already
    // created.
    vlrTestInjectFailure("vlrShapeSetVisibility", 1, -11, 1);
    EXPECT_THROW(makeTriangle(context), vlr::Error);
    EXPECT_EQ(liveObjects(), 1u);  // the context alone
}

TEST_F(WrapperTest, MovedFromWrapperMakesNoCall)
{
    vlr::Context context(*m_plugin, "", 16);
    // Emplacing into the map with std::move goes through LightPoint's move constructor.
    std::unordered_map<std::wstring, vlr::LightPoint> lights;
    {
        vlr::LightPoint light(context);
        void* const handle = light.handle();
        lights.emplace(L"key", std::move(light));
        // The moved-from wrapper gives up its handle, while the map entry now holds the original
        // one.
        EXPECT_EQ(light.handle(), nullptr);
        EXPECT_EQ(lights.at(L"key").handle(), handle);
        // Clearing the log here means any call made by the moved-from destructor at the end of
        // this scope would be counted below.
        vlrTestClearCallLog();
    }
    EXPECT_EQ(vlrTestCallCount(), 0u);
    lights.clear();
    // Destroying the one owning wrapper in the map deletes the light exactly once.
    EXPECT_EQ(test_support::countSdkCalls("vlrObjectDelete"), 1u);
}

TEST_F(WrapperTest, FailedDeleteIsLoggedNotThrown)
{
    vlr::Context context(*m_plugin, "", 16);
    auto light = std::make_unique<vlr::LightSky>(context);
    vlrTestInjectFailure("vlrObjectDelete", 1, -11, 1);
    // Destructors are implicitly noexcept, so a throw from one would call std::terminate. A failed
    // delete must therefore only be logged.
    EXPECT_NO_THROW(light.reset());
    const auto errors = m_log.messages(vlrtest::Severity::error);
    ASSERT_EQ(errors.size(), 1u);
    // The logged text carries the message for status -11.
    EXPECT_NE(errors[0].find("Invalid object"), std::string::npos) << errors[0];
}

TEST_F(WrapperTest, ComponentCountsOutsideThreeToFourAreRefused)
{
    vlr::Context context(*m_plugin, "", 16);
    // Clearing after the context is created lets the final check show that the refused
    // constructors reached no SDK call.
    vlrTestClearCallLog();
    // 20 bytes cover the largest request below, a 2 x 2 image with 5 components.
    const unsigned char pixels[5 * 4] = {};
    // Component counts 2 and 5 lie outside 3 to 4 and fail the wrapper's own assertion.
    EXPECT_THROW(vlr::Image(context, 2, 2, 2, 1, pixels), vlr::AssertionError);
    EXPECT_THROW(vlr::Image(context, 2, 2, 5, 1, pixels), vlr::AssertionError);
    EXPECT_THROW(vlr::FrameBuffer(context, 2, 2, 1, 3), vlr::AssertionError);
    EXPECT_EQ(vlrTestCallCount(), 0u);
}

TEST_F(WrapperTest, CameraKeepsTheMatrixEvenWhenTheSdkRefusesIt)
{
    vlr::Context context(*m_plugin, "", 16);
    vlr::Camera camera(context);
    // A new camera reports a default-constructed Matrix4x4.
    EXPECT_EQ(camera.transform(), vlr::Matrix4x4());
    vlr::Matrix4x4 matrix;
    matrix(0, 3) = 5.0f;
    vlrTestInjectFailure("vlrCameraSetTransform", 1, -12, 1);
    // The SDK call fails with status -12, so setTransform throws.
    EXPECT_THROW(camera.setTransform(matrix, true), vlr::Error);
    // The wrapper keeps the new matrix even though the SDK refused it, so transform() returns it
    // despite the throw.
    EXPECT_EQ(camera.transform(), matrix);
}

TEST_F(WrapperTest, ContextIsMadeForThePluginAndDevice)
{
    {
        vlr::Context context(*m_plugin, "/tmp/cache", 16);
    }
    const auto calls = test_support::sdkCalls();
    // Indexes 1 and 2 are read, so at least three calls are required.
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(test_support::callName(calls[1]), "vlrCreateContext");
    // The call log records string arguments in quotes, so this finds the cache directory passed to
    // vlrCreateContext.
    EXPECT_NE(calls[1].find("\"/tmp/cache\""), std::string::npos) << calls[1];
    // The plugin is made active right after creation, in the same constructor.
    EXPECT_EQ(test_support::callName(calls[2]), "vlrContextSetActivePlugin");
}

TEST_F(WrapperTest, FrameBufferReportsSizeThenData)
{
    vlr::Context context(*m_plugin, "", 16);
    vlr::FrameBuffer frameBuffer(context, 3, 2, 4, 3);
    EXPECT_EQ(frameBuffer.numComponents(), 4);
    EXPECT_EQ(frameBuffer.componentType(), 3);
    // With 4 components of type 3, the expectation counts 16 bytes per pixel: 16 x 3 x 2 = 96 for
    // the 3 x 2 buffer.
    ASSERT_EQ(frameBuffer.bufferSize(), 16u * 3 * 2);
    std::vector<unsigned char> data(16 * 3 * 2, 0xAB);
    // getData returns the number of bytes written, here the whole buffer.
    EXPECT_EQ(frameBuffer.getData(data.data(), data.size()), data.size());
}

TEST_F(WrapperTest, PathsReachTheSdkAsUtf8)
{
    vlr::Context context(*m_plugin, "", 16);
    vlr::FrameBuffer frameBuffer(context, 2, 2, 4, 3);
    const test_support::TemporaryDirectory directory;
    // The file name mixes two-byte, three-byte and four-byte UTF-8 characters. The last one lies
    // outside the Basic Multilingual Plane, so it is a surrogate pair wherever wchar_t is 16 bits.
    const std::wstring path = directory.path().wstring() + L"/caf\u00e9 \u65e5\u672c \U0001F600.png";
    const std::string expected = vlr::toUtf8(path);
    // The expected string must hold the UTF-8 bytes of the name, not wide characters or a local
    // code page.
    EXPECT_NE(expected.find("caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80"), std::string::npos);

    frameBuffer.saveToFile(path);
    // The file exists under the UTF-8 name, which shows that saveToFile handed the SDK a UTF-8
    // path.
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::u8path(expected)));
}

TEST(Utf8Test, InvalidCodePointsBecomeReplacementCharacters)
{
    EXPECT_EQ(vlr::toUtf8(L"plain"), "plain");
    // A lone surrogate value is encoded as its own three-byte sequence rather than replaced.
    EXPECT_EQ(vlr::toUtf8(std::wstring(1, static_cast<wchar_t>(0xD800))), "\xED\xA0\x80");
    // 0x110000 is above the last Unicode code point, so it becomes U+FFFD.
    EXPECT_EQ(vlr::toUtf8(std::wstring(1, static_cast<wchar_t>(0x110000))), "\xEF\xBF\xBD");
    // The explicit length 3 keeps the embedded NUL on both sides, so the conversion must not stop
    // at it.
    EXPECT_EQ(vlr::toUtf8(std::wstring(L"a\0b", 3)), std::string("a\0b", 3));
}

}  // namespace
