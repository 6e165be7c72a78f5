#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RendererTestSupport.h"
#include "tests/support/SdkCallLog.h"
#include "vlr/DataScene.h"

namespace {

using test_support::callName;
using test_support::countSdkCalls;
using test_support::sdkCallNames;
using test_support::sdkCalls;
using test_support::sdkCallsNamed;

// The renderer's scene is object #6 and its camera #7; lights made by an
// update follow from #8.
class CameraLightTest : public vlrtest::RendererTest {
protected:
    // Clearing the call log after makeRenderer drops the renderer's own setup calls, so each test
    // sees only what its action sends; handle numbering goes on past the clear, which is why the
    // first light is #8.
    void SetUp() override
    {
        RendererTest::SetUp();
        makeRenderer();
        vlrTestClearCallLog();
        m_log.clear();
    }
};

TEST_F(CameraLightTest, DefaultCameraScalesItsLengthsButNotItsPlanes)
{
    m_renderer->updateCamera(vlr::DataCamera(), 0.001);
    // With the default camera the focal length 35 and sensor 36 x 24 are multiplied by 0.001,
    // giving 0.035, 0.036 and 0.024, while the far plane 100 and near plane 1e-06 pass unscaled;
    // mode 1 is the perspective mode (orthographic sends 2).
    const std::vector<std::string> expected = {
        "vlrCameraLookAt(#7, 0, 0, 0, 0, 0, 0, 0, 0, 0)",
        "vlrCameraSetMode(#7, 1)",
        "vlrCameraSetFocalLength(#7, 0.035)",
        "vlrCameraSetSensorSize(#7, 0.036, 0.024)",
        "vlrCameraSetLensShift(#7, 0, 0)",
        "vlrCameraSetFarPlane(#7, 100)",
        "vlrCameraSetNearPlane(#7, 1e-06)",
    };
    EXPECT_EQ(sdkCalls(), expected);
    // Exactly one trace message is expected, so any extra trace line from updateCamera fails the
    // test.
    EXPECT_EQ(m_log.messages(vlrtest::Severity::trace), std::vector<std::string>{"Renderer::updateCamera()"});
}

TEST_F(CameraLightTest, LookAtScalesAllThreeVectorsButNotTheLensShift)
{
    vlr::DataCamera camera;
    camera.eye = {1000, 2000, 3000};
    camera.at = {0, 0, -500};
    camera.up = {0, 1000, 0};
    camera.lensShiftX = 0.25;
    camera.lensShiftY = -0.5;
    camera.farPlane = 7;
    camera.nearPlane = 0.5;
    m_renderer->updateCamera(camera, 0.001);
    const auto calls = sdkCalls();
    // The eye (1000, 2000, 3000) times 0.001 gives (1, 2, 3), at.z -500 gives -0.5 and up.y 1000
    // gives 1, while the lens shift and both planes arrive as set.
    EXPECT_EQ(calls.front(), "vlrCameraLookAt(#7, 1, 2, 3, 0, 0, -0.5, 0, 1, 0)");
    EXPECT_EQ(sdkCallsNamed({"vlrCameraSetLensShift"})[0], "vlrCameraSetLensShift(#7, 0.25, -0.5)");
    EXPECT_EQ(sdkCallsNamed({"vlrCameraSetFarPlane"})[0], "vlrCameraSetFarPlane(#7, 7)");
    EXPECT_EQ(sdkCallsNamed({"vlrCameraSetNearPlane"})[0], "vlrCameraSetNearPlane(#7, 0.5)");
}

TEST_F(CameraLightTest, OrthographicCameraSendsItsSizeBeforeTheFocalLength)
{
    vlr::DataCamera camera;
    camera.perspective = false;
    camera.orthoWidth = 400;
    camera.orthoHeight = 300;
    m_renderer->updateCamera(camera, 0.001);
    const std::vector<std::string> expected = {
        "vlrCameraLookAt",         "vlrCameraSetMode",        "vlrCameraSetOrthoWidth",
        "vlrCameraSetOrthoHeight", "vlrCameraSetFocalLength", "vlrCameraSetSensorSize",
        "vlrCameraSetLensShift",   "vlrCameraSetFarPlane",    "vlrCameraSetNearPlane",
    };
    // The two ortho sizes are sent between SetMode and SetFocalLength, and the rest of the
    // sequence is unchanged.
    EXPECT_EQ(sdkCallNames(), expected);
    const auto calls = sdkCalls();
    EXPECT_EQ(calls[1], "vlrCameraSetMode(#7, 2)");
    // 400 and 300 times 0.001 give 0.4 and 0.3.
    EXPECT_EQ(calls[2], "vlrCameraSetOrthoWidth(#7, 0.4)");
    EXPECT_EQ(calls[3], "vlrCameraSetOrthoHeight(#7, 0.3)");
}

TEST_F(CameraLightTest, TransformScalesTheFirstThreeColumns)
{
    vlr::DataCamera camera;
    camera.useTransform = true;
    camera.transpose = false;
    camera.transform(0, 3) = 100.0f;  // fourth column: unscaled
    camera.transform(3, 0) = 200.0f;  // fourth row: scaled
    camera.transform(3, 2) = -300.0f;
    m_renderer->updateCamera(camera, 0.001);

    // Starting from the default matrix, columns 0 to 2 are multiplied by s, so its 1s on the
    // diagonal become s and the fourth-row entries become 0.2 and -0.3, while (0, 3) in the fourth
    // column stays 100.
    vlr::Matrix4x4 expected;
    const float s = 0.001f;
    expected(0, 0) = s;
    expected(1, 1) = s;
    expected(2, 2) = s;
    expected(0, 3) = 100.0f;
    expected(3, 0) = 200.0f * s;
    expected(3, 2) = -300.0f * s;
    EXPECT_EQ(m_renderer->core().camera.transform(), expected);
    const auto names = sdkCallNames();
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names[0], "vlrCameraSetTransform");
    // A transform replaces the look-at call entirely.
    EXPECT_EQ(countSdkCalls("vlrCameraLookAt"), 0u);
    // rfind with position 0 is a prefix test; the 0 after the handle follows from transpose being
    // false.
    EXPECT_EQ(sdkCalls()[0].rfind("vlrCameraSetTransform(#7, 0, [", 0), 0u) << sdkCalls()[0];
}

// The calls made for each light kind, from creation to attachment.
TEST_F(CameraLightTest, EachLightKindIsGivenItsValuesBeforeItIsAttached)
{
    vlr::DataScene scene;
    scene.lightsPoint[L"point"].radiantPower = {1, 2, 3};
    scene.lightsDirectional[L"directional"].radiantPower = {4, 5, 6};
    vlr::DataLightSpot& spot = scene.lightsSpot[L"spot"];
    spot.radiantPower = {7, 8, 9};
    spot.innerAngle = 0.25;
    spot.outerAngle = 0.5;
    vlr::DataLightSky& sky = scene.lightsSky[L"sky"];
    sky.direction = {0, 1, 0};
    sky.skyScale = 2.0;
    m_renderer->update(scene);

    std::vector<std::string> lightCalls;
    bool inLights = false;
    // Keeps every call from the first point-light creation on, so any calls update makes before
    // the lights are left out.
    for (const std::string& call : sdkCalls()) {
        const std::string name = callName(call);
        inLights = inLights || name == "vlrContextCreatePointLight";
        if (inLights) lightCalls.push_back(call);
    }
    // Each light's default transform is sent as the identity with flag 1, and the flag 1 follows
    // from the lights' transpose defaulting to true.
    const std::string identity = "[1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1]";
    // The expected lines fix the kind order point, directional, spot, sky, with handles #8 to #11,
    // and show that each light gets its transform and values before vlrSceneAttachLight on scene
    // #6.
    const std::vector<std::string> expected = {
        "vlrContextCreatePointLight(#1, out)",
        "vlrLightSetTransform(#8, 1, " + identity + ")",
        "vlrPointLightSetRadiantPower3f(#8, 1, 2, 3)",
        "vlrSceneAttachLight(#6, #8)",
        "vlrContextCreateDirectionalLight(#1, out)",
        "vlrLightSetTransform(#9, 1, " + identity + ")",
        "vlrDirectionalLightSetRadiantPower3f(#9, 4, 5, 6)",
        "vlrSceneAttachLight(#6, #9)",
        "vlrContextCreateSpotLight(#1, out)",
        "vlrLightSetTransform(#10, 1, " + identity + ")",
        "vlrSpotLightSetRadiantPower3f(#10, 7, 8, 9)",
        "vlrSpotLightSetConeShape(#10, 0.25, 0.5)",
        "vlrSceneAttachLight(#6, #10)",
        "vlrContextCreateSkyLight(#1, out)",
        "vlrLightSetTransform(#11, 1, " + identity + ")",
        "vlrSkyLightSetDirection(#11, 0, 1, 0)",
        "vlrSkyLightSetScale(#11, 2)",
        "vlrSceneAttachLight(#6, #11)",
    };
    EXPECT_EQ(lightCalls, expected);
}

TEST_F(CameraLightTest, ChangedLightValuesGoToTheSameLight)
{
    vlr::DataScene scene;
    scene.lightsSpot[L"spot"].radiantPower = {1, 1, 1};
    m_renderer->update(scene);
    scene.lightsSpot[L"spot"].radiantPower = {3, 2, 1};
    scene.lightsSpot[L"spot"].outerAngle = 0.75;
    // Clearing here leaves only the second update's calls to count.
    vlrTestClearCallLog();
    m_renderer->update(scene);
    EXPECT_EQ(countSdkCalls("vlrContextCreateSpotLight"), 0u);
    EXPECT_EQ(countSdkCalls("vlrSceneAttachLight"), 0u);
    // Both values go to the same #8, and the cone's inner angle is 0 because the spot default is 0
    // and only outerAngle was set.
    EXPECT_EQ(sdkCallsNamed({"vlrSpotLightSetRadiantPower3f", "vlrSpotLightSetConeShape"}),
              (std::vector<std::string>{"vlrSpotLightSetRadiantPower3f(#8, 3, 2, 1)",
                                        "vlrSpotLightSetConeShape(#8, 0, 0.75)"}));
}

}  // namespace
