/*
 * Pins the defaults of DataScene, its camera and each record type that a map's operator[] creates,
 * which the renderer tests depend on. These include the 0.001 scale, the 35 focal length, the 36 x
 * 24 sensor, the near and far planes, transpose flags that default to true, and the 255 radiant
 * power of point and spot lights.
 */
#include <gtest/gtest.h>

#include "vlr/DataScene.h"

namespace {

TEST(DataScene, DefaultsOfTheSceneAndItsCamera)
{
    const vlr::DataScene scene;
    // Exact comparison works because both sides are the same double literal.
    EXPECT_EQ(scene.scale, 0.001);
    EXPECT_TRUE(scene.images.empty());
    EXPECT_TRUE(scene.shapes.empty());
    EXPECT_TRUE(scene.materialxNodes.empty());
    EXPECT_TRUE(scene.materialNodes.empty());
    EXPECT_TRUE(scene.lightsPoint.empty());
    EXPECT_TRUE(scene.lightsDirectional.empty());
    EXPECT_TRUE(scene.lightsSpot.empty());
    EXPECT_TRUE(scene.lightsEnvironment.empty());
    EXPECT_TRUE(scene.lightsSky.empty());

    const vlr::DataCamera& camera = scene.camera;
    EXPECT_EQ(camera.eye, (vlr::Double3{0, 0, 0}));
    EXPECT_EQ(camera.at, (vlr::Double3{0, 0, 0}));
    EXPECT_EQ(camera.up, (vlr::Double3{0, 0, 0}));
    EXPECT_EQ(camera.focalLength, 35.0);
    EXPECT_TRUE(camera.perspective);
    EXPECT_FALSE(camera.useTransform);
    EXPECT_EQ(camera.nearPlane, 0.000001);
    EXPECT_EQ(camera.farPlane, 100.0);
    // The camera tests rely on this default matrix and on transpose being true when useTransform
    // is switched on.
    EXPECT_EQ(camera.transform, vlr::Matrix4x4());
    EXPECT_TRUE(camera.transpose);
    EXPECT_EQ(camera.orthoWidth, 1.0);
    EXPECT_EQ(camera.orthoHeight, 1.0);
    EXPECT_EQ(camera.sensorWidth, 36.0);
    EXPECT_EQ(camera.sensorHeight, 24.0);
    EXPECT_EQ(camera.lensShiftX, 0.0);
    EXPECT_EQ(camera.lensShiftY, 0.0);
}

TEST(DataScene, EntriesThatMapsCreateCarryTheRecordDefaults)
{
    vlr::DataScene scene;

    // operator[] inserts a default-constructed record under a new key, and the test then reads it
    // through a reference.
    const vlr::DataShape& shape = scene.shapes[L"model"];
    EXPECT_TRUE(shape.vertecies.empty() && shape.normals.empty() && shape.uvs.empty() &&
                shape.indices.empty());
    EXPECT_EQ(shape.transform, vlr::Matrix4x4());
    EXPECT_EQ(shape.localTransform, vlr::Matrix4x4());
    EXPECT_TRUE(shape.transpose && shape.localTranspose && shape.visible);
    EXPECT_TRUE(shape.materialName.empty() && shape.parentName.empty());

    const vlr::DataImage& image = scene.images[L"a.png"];
    EXPECT_TRUE(image.pixels.empty());
    // A new image records component type 1 and 4 components even though it has no pixels and zero
    // size.
    EXPECT_EQ(image.componentType, 1u);
    EXPECT_EQ(image.numComponents, 4u);
    EXPECT_EQ(image.width, 0u);
    EXPECT_EQ(image.height, 0u);
    EXPECT_TRUE(image.path.empty());

    const vlr::DataLightPoint& point = scene.lightsPoint[L"p"];
    // Point and spot lights default to 255 in each channel, whereas the directional light defaults
    // to 0.
    EXPECT_EQ(point.radiantPower, (vlr::Double3{255, 255, 255}));
    EXPECT_TRUE(point.transpose);
    EXPECT_EQ(point.transform, vlr::Matrix4x4());

    const vlr::DataLightDirectional& directional = scene.lightsDirectional[L"d"];
    EXPECT_EQ(directional.radiantPower, (vlr::Double3{0, 0, 0}));
    EXPECT_EQ(directional.reserved, 0.5);
    EXPECT_TRUE(directional.transpose);

    const vlr::DataLightSpot& spot = scene.lightsSpot[L"s"];
    EXPECT_EQ(spot.radiantPower, (vlr::Double3{255, 255, 255}));
    EXPECT_EQ(spot.innerAngle, 0.0);
    EXPECT_EQ(spot.outerAngle, 0.0);

    const vlr::DataLightEnvironment& environment = scene.lightsEnvironment[L"e"];
    EXPECT_TRUE(environment.imagePath.empty());
    EXPECT_TRUE(environment.transpose);

    const vlr::DataLightSky& sky = scene.lightsSky[L"k"];
    EXPECT_EQ(sky.skyScale, 1.0);
    EXPECT_EQ(sky.direction, (vlr::Double3{0, 0, 0}));
    EXPECT_EQ(sky.reservedLast, 1.0);
    EXPECT_TRUE(sky.transpose);

    const vlr::DataMaterialx& material = scene.materialxNodes[L"m"];
    // A new material defaults to type 1 with all five value maps empty.
    EXPECT_EQ(material.type, 1u);
    EXPECT_TRUE(material.name.empty());
    EXPECT_TRUE(material.double4Values.empty() && material.uintValues.empty() &&
                material.connectionNodes.empty() && material.connectionNodexes.empty() &&
                material.textureOverrides.empty());

    const vlr::DataMaterialNode& node = scene.materialNodes[L"n"];
    EXPECT_TRUE(node.name.empty());
    EXPECT_TRUE(node.imageLinks.empty() && node.floatInputs.empty() && node.uintInputs.empty() &&
                node.nodeLinks.empty());
}

}  // namespace
