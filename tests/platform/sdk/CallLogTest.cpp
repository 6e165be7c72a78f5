// The call log's text form and failure injection.
#include "SdkFixture.h"
#include "tests/support/SdkCallLog.h"

namespace {

// Gives the call-log tests the shared SDK fixture and adds nothing of its own.
class CallLog : public SdkFixture {};

TEST_F(CallLog, RecordsEveryCallWithItsArguments)
{
    // The reset empties the log, so only the calls below are in it. Logging is switched off again
    // before the render, so the render call must not appear in the expected list.
    vlrTestReset();
    vlrTestSetCallLogEnabled(1);
    const int plugin = vlrRegisterPlugin("Corvo64.dll");
    vlr_context context = nullptr;
    ASSERT_EQ(VLR_SUCCESS, vlrCreateContext(VLR_API_VERSION, &plugin, 1, 0x10, nullptr, "cache", &context));
    keep(context);
    vlr_scene scene = nullptr;
    ASSERT_EQ(VLR_SUCCESS, vlrContextCreateScene(context, &scene));
    keep(scene);
    vlr_light light = nullptr;
    ASSERT_EQ(VLR_SUCCESS, vlrContextCreatePointLight(context, &light));
    keep(light);
    // The matrix holds 2.5 and -1e-7 to check how the log prints floats: the expected entry shows
    // them as 2.5 and -1e-07.
    const float matrix[16] = {1, 0, 0, 2.5f, 0, 1, 0, 0, 0, 0, 1, -1e-7f, 0, 0, 0, 1};
    vlrLightSetTransform(light, 1, matrix);
    vlrPointLightSetRadiantPower3f(light, 255, 0.5f, 0);
    vlrSceneAttachLight(scene, light);
    vlrContextSetParameter1f(context, "raycastepsilon", 0.02f);
    vlrSceneSetCamera(scene, nullptr);
    // This handle names no object, so the log prints it as "invalid" instead of a #n number.
    vlrObjectDelete(reinterpret_cast<void*>(0x1234));
    vlrTestSetCallLogEnabled(0);
    vlrContextRender(context);

    // Handles are logged as #n in creation order: the context is #1, the scene #2 and the light
    // #3. Null pointers print as null, output pointers as out, and the plug-in array as [0].
    const std::vector<std::string> expected = {
        "vlrRegisterPlugin(\"Corvo64.dll\")",
        "vlrCreateContext(0x103305, [0], 1, 0x10, null, \"cache\", out)",
        "vlrContextCreateScene(#1, out)",
        "vlrContextCreatePointLight(#1, out)",
        "vlrLightSetTransform(#3, 1, [1, 0, 0, 2.5, 0, 1, 0, 0, 0, 0, 1, -1e-07, 0, 0, 0, 1])",
        "vlrPointLightSetRadiantPower3f(#3, 255, 0.5, 0)",
        "vlrSceneAttachLight(#2, #3)",
        "vlrContextSetParameter1f(#1, \"raycastepsilon\", 0.02)",
        "vlrSceneSetCamera(#2, null)",
        "vlrObjectDelete(invalid)",
    };
    EXPECT_EQ(expected, test_support::sdkCalls());

    // An 8-byte buffer receives 7 characters and a NUL ("vlrRegi"), but the call still returns the
    // entry's full length. An index one past the last entry returns 0.
    char shortBuffer[8];
    EXPECT_EQ(expected[0].size(), vlrTestCallAt(0, shortBuffer, sizeof shortBuffer));
    EXPECT_STREQ("vlrRegi", shortBuffer);
    EXPECT_EQ(0u, vlrTestCallAt(expected.size(), shortBuffer, sizeof shortBuffer));

    vlrTestClearCallLog();
    EXPECT_EQ(0u, vlrTestCallCount());
}

TEST_F(CallLog, InjectedFailuresSkipTheWorkOfTheChosenCalls)
{
    vlr_scene scene = makeScene();
    vlr_shape shape = makeSquare();
    const size_t before = vlrTestLiveObjectCount();

    // Calls 2 and 3 from now fail; the others work.
    vlrTestInjectFailure("vlrContextCreateCamera", 2, VLR_ERROR_OUT_OF_VIDEO_MEMORY, 2);
    std::vector<int> statuses;
    for (int i = 0; i < 4; ++i) {
        vlr_camera camera = nullptr;
        statuses.push_back(vlrContextCreateCamera(m_context, &camera));
        if (camera) keep(camera);
    }
    // The two injected failures return -3, while calls 1 and 4 succeed.
    EXPECT_EQ((std::vector<int>{0, -3, -3, 0}), statuses);
    // Only the two successful calls created cameras, so an injected failure skips the creation
    // itself and not just the status.
    EXPECT_EQ(before + 2, vlrTestLiveObjectCount());

    // count 0: every call from the nth on.
    vlrTestInjectFailure("vlrSceneAttachShape", 1, VLR_ERROR_INTERNAL_ERROR, 0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(VLR_ERROR_INTERNAL_ERROR, vlrSceneAttachShape(scene, shape));

    // With a count of 1, only the next registration fails and the one after it works again.
    vlrTestInjectFailure("vlrRegisterPlugin", 1, -1, 1);
    EXPECT_EQ(-1, vlrRegisterPlugin("Corvo64.dll"));
    EXPECT_GE(vlrRegisterPlugin("Corvo64.dll"), 0);

    vlrTestReset();
    EXPECT_EQ(VLR_SUCCESS, vlrSceneAttachShape(scene, shape)) << "a reset clears the injections";
}

}  // namespace
