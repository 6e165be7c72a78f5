// What a render pass receives: the scene snapshot's instances, lights and
// camera, converted to the renderer's conventions.
#include <cmath>

#include "SdkFixture.h"
#include "platform/sdk/src/Registry.h"
#include "platform/sdk/src/Scene.h"

namespace {

using vlrsdk::trace::Matrix;

// Reaches past the public API into the scene object, to check the snapshot a render pass would be
// given.
class Snapshot : public SdkFixture {
protected:
    vlrsdk::trace::SceneSnapshot snapshot(vlr_scene scene)
    {
        // The handle is resolved through the registry with its expected kind. The scene stays
        // locked only while its snapshot is built and returned by value.
        auto object = vlrsdk::Registry::instance().get<vlrsdk::Scene>(scene, vlrsdk::ObjectKind::Scene);
        auto guard = object->lock();
        return object->snapshot();
    }

    static void expectNear(const Matrix& expected, const Matrix& actual)
    {
        // Compares all 16 elements with an absolute tolerance of 1e-6 and names the first index
        // that differs.
        for (int i = 0; i < 16; ++i) EXPECT_NEAR(expected[i], actual[i], 1e-6f) << "element " << i;
    }
};

TEST_F(Snapshot, InstancesKeepTheirIdsAndShareTheirMeshes)
{
    vlr_scene scene = makeScene();
    vlr_shape a = makeSquare();
    vlr_shape b = makeSquare();
    ASSERT_EQ(VLR_SUCCESS, vlrSceneAttachShape(scene, a));
    ASSERT_EQ(VLR_SUCCESS, vlrSceneAttachShape(scene, b));
    // Attaching `a` again succeeds, yet the snapshot still holds two instances.
    ASSERT_EQ(VLR_SUCCESS, vlrSceneAttachShape(scene, a)) << "attached once";
    const auto first = snapshot(scene);
    ASSERT_EQ(2u, first.instances.size());
    EXPECT_NE(first.instances[0].id, first.instances[1].id);
    EXPECT_NE(first.instances[0].geometryVersion, first.instances[1].geometryVersion);

    // Columns given (transpose 0): translation in elements 12..14.
    const float columns[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 7, 8, 9, 1};
    // With transpose 0 the floats are read column by column. The snapshot stores rows, so
    // translation 7, 8, 9 appears in elements 3, 7 and 11, as checked below.
    ASSERT_EQ(VLR_SUCCESS, vlrShapeSetTransform(b, 0, columns));
    ASSERT_EQ(VLR_SUCCESS, vlrShapeSetVisibility(a, 0));
    const auto second = snapshot(scene);
    // Changing a transform or visibility keeps the scene id, instance ids, geometry versions and
    // the mesh pointers the snapshot refers to.
    EXPECT_EQ(first.sceneId, second.sceneId);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(first.instances[i].id, second.instances[i].id);
        EXPECT_EQ(first.instances[i].geometryVersion, second.instances[i].geometryVersion);
        EXPECT_EQ(first.instances[i].mesh, second.instances[i].mesh) << "shared, not copied";
    }
    EXPECT_FALSE(second.instances[0].visible);
    expectNear({1, 0, 0, 7, 0, 1, 0, 8, 0, 0, 1, 9, 0, 0, 0, 1}, second.instances[1].transform);
    // With transpose 1 the floats are read row by row. A matrix of NaNs is rejected either way.
    EXPECT_EQ(VLR_ERROR_INVALID_PARAMETER,
              vlrShapeSetTransform(b, 1, std::vector<float>(16, std::nanf("")).data()));
}

TEST_F(Snapshot, CameraBecomesAUnitCameraToWorldFrame)
{
    vlr_scene scene = makeScene();
    EXPECT_FALSE(snapshot(scene).hasCamera);
    vlr_camera camera = nullptr;
    ASSERT_EQ(VLR_SUCCESS, vlrContextCreateCamera(m_context, &camera));
    // The camera is not made by a helper, so it is recorded here for deletion.
    keep(camera);
    ASSERT_EQ(VLR_SUCCESS, vlrSceneSetCamera(scene, camera));

    // Looking from +X at the origin: the camera's -Z points along -X.
    ASSERT_EQ(VLR_SUCCESS, vlrCameraLookAt(camera, 3, 0, 0, 0, 0, 0, 0, 1, 0));
    auto shot = snapshot(scene);
    ASSERT_TRUE(shot.hasCamera);
    // Column 0 (camera x) is world -Z, column 1 (up) is world +Y, column 2 (camera z) is world +X,
    // and the eye at (3, 0, 0) is the translation.
    expectNear({0, 0, 1, 3, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 0, 1}, shot.camera.cameraToWorld);

    // A transform scaled by 0.001 (model units to metres) loses its scale
    // but keeps its translation; the latest placement call wins.
    const float scaled[16] = {0, 0, 0.001f, 4, 0, 0.001f, 0, 5, -0.001f, 0, 0, 6, 0, 0, 0, 1};
    // With transpose 1 these are rows. Each axis column has length 0.001 and is rescaled to 1:
    // column 0 (0, 0, -0.001) becomes (0, 0, -1), while the translation 4, 5, 6 is unchanged.
    ASSERT_EQ(VLR_SUCCESS, vlrCameraSetTransform(camera, 1, scaled));
    ASSERT_EQ(VLR_SUCCESS, vlrCameraSetMode(camera, VLR_CAMERA_MODE_ORTHOGRAPHIC));
    ASSERT_EQ(VLR_SUCCESS, vlrCameraSetOrthoWidth(camera, 2));
    ASSERT_EQ(VLR_SUCCESS, vlrCameraSetLensShift(camera, 0.1f, -0.2f));
    shot = snapshot(scene);
    expectNear({0, 0, 1, 4, 0, 1, 0, 5, -1, 0, 0, 6, 0, 0, 0, 1}, shot.camera.cameraToWorld);
    EXPECT_FALSE(shot.camera.perspective);
    EXPECT_FLOAT_EQ(2.f, shot.camera.orthoWidth);
    EXPECT_FLOAT_EQ(-0.2f, shot.camera.lensShiftY);

    // Degenerate look-at input (all zeros) still gives a usable frame.
    ASSERT_EQ(VLR_SUCCESS, vlrCameraLookAt(camera, 0, 0, 0, 0, 0, 0, 0, 0, 0));
    // With eye, target and up all at the origin, the frame falls back to the identity.
    expectNear({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, snapshot(scene).camera.cameraToWorld);

    // Mode 3 is outside the valid modes. A focal length of 0 and a negative sensor height are
    // refused.
    EXPECT_EQ(VLR_ERROR_INVALID_PARAMETER, vlrCameraSetMode(camera, 3));
    EXPECT_EQ(VLR_ERROR_INVALID_PARAMETER, vlrCameraSetFocalLength(camera, 0));
    EXPECT_EQ(VLR_ERROR_INVALID_PARAMETER, vlrCameraSetSensorSize(camera, 0.036f, -1));
}

TEST_F(Snapshot, LightsOfEachKind)
{
    vlr_scene scene = makeScene();
    vlr_light point = nullptr, spot = nullptr, directional = nullptr, environment = nullptr, sky = nullptr;
    ASSERT_EQ(VLR_SUCCESS, vlrContextCreatePointLight(m_context, &point));
    ASSERT_EQ(VLR_SUCCESS, vlrContextCreateSpotLight(m_context, &spot));
    ASSERT_EQ(VLR_SUCCESS, vlrContextCreateDirectionalLight(m_context, &directional));
    ASSERT_EQ(VLR_SUCCESS, vlrContextCreateEnvironmentLight(m_context, &environment));
    ASSERT_EQ(VLR_SUCCESS, vlrContextCreateSkyLight(m_context, &sky));
    // The lights are attached in this order, and the checks below rely on the snapshot keeping it:
    // index 0 is the point light and index 4 the sky.
    for (vlr_light light : {point, spot, directional, environment, sky}) {
        keep(light);
        ASSERT_EQ(VLR_SUCCESS, vlrSceneAttachLight(scene, light));
    }
    ASSERT_EQ(VLR_SUCCESS, vlrPointLightSetRadiantPower3f(point, 1, 2, 3));
    ASSERT_EQ(VLR_SUCCESS, vlrSpotLightSetRadiantPower3f(spot, 4, 5, 6));
    ASSERT_EQ(VLR_SUCCESS, vlrSpotLightSetConeShape(spot, 0.2f, 0.4f));
    ASSERT_EQ(VLR_SUCCESS, vlrDirectionalLightSetRadiantPower3f(directional, 7, 8, 9));
    // A 1x1 image whose RGBA bytes are 0, 0, 255, 255. Byte 2 is read back from the snapshot
    // below.
    ASSERT_EQ(VLR_SUCCESS, vlrEnvironmentLightSetImage(environment, makeImage(1, 1, {0, 0, 255, 255})));
    ASSERT_EQ(VLR_SUCCESS, vlrSkyLightSetDirection(sky, 0, 1, 1));
    ASSERT_EQ(VLR_SUCCESS, vlrSkyLightSetScale(sky, 2));
    // A spot-light setter given a point light reports the wrong kind of object rather than a bad
    // parameter.
    EXPECT_EQ(VLR_ERROR_INVALID_OBJECT, vlrSpotLightSetConeShape(point, 0.1f, 0.2f))
        << "a setter of another kind";
    // An infinite power component is refused, and the earlier power of 1, 2, 3 stays in place.
    EXPECT_EQ(VLR_ERROR_INVALID_PARAMETER, vlrPointLightSetRadiantPower3f(point, HUGE_VALF, 0, 0));

    const auto lights = snapshot(scene).lights;
    ASSERT_EQ(5u, lights.size());
    using vlrsdk::trace::LightType;
    EXPECT_EQ(LightType::Point, lights[0].type);
    EXPECT_EQ((std::array<float, 3>{1, 2, 3}), lights[0].power);
    EXPECT_EQ(LightType::Spot, lights[1].type);
    // Only the outer cone angle is checked; the spot light's power is not.
    EXPECT_FLOAT_EQ(0.4f, lights[1].outerAngle);
    EXPECT_EQ((std::array<float, 3>{7, 8, 9}), lights[2].power);
    ASSERT_NE(nullptr, lights[3].image);
    EXPECT_EQ(255, lights[3].image->bytes[2]);
    EXPECT_EQ((std::array<float, 3>{0, 1, 1}), lights[4].direction);
    EXPECT_FLOAT_EQ(2.f, lights[4].scale);
}

}  // namespace
