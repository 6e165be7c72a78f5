// Handles and ownership: objects stay alive while others use them, and bad
// handles are refused instead of crashing.
#include "SdkFixture.h"

namespace {

// Adds nothing to SdkFixture; it only names the suite.
class Registry : public SdkFixture {};

TEST_F(Registry, ObjectsDeletedInAnyOrderStayUsableThroughTheirUsers)
{
    // The baseline is taken first because the fixture may already hold live objects of its own.
    const size_t before = vlrTestLiveObjectCount();
    vlr_scene scene = nullptr;
    vlr_camera camera = nullptr;
    vlr_light light = nullptr;
    vlr_image image = nullptr;
    vlr_material_system system = nullptr;
    vlr_material_node node = nullptr;
    vlrx_context uberContext = nullptr;
    vlrx_material uber = nullptr;
    vlr_framebuffer output = nullptr;
    vlr_shape shape = nullptr;
    const float positions[] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const int indices[] = {0, 1, 2};
    const int faces[] = {3};
    // A single RGBA texel.
    const unsigned char texel[] = {255, 0, 0, 255};
    const vlr_image_desc imageDesc{1, 1, 1, 0, 0};
    const vlr_framebuffer_desc fbDesc{4, 3};

    ASSERT_EQ(VLR_SUCCESS, vlrContextCreateScene(m_context, &scene));
    ASSERT_EQ(VLR_SUCCESS, vlrContextCreateCamera(m_context, &camera));
    ASSERT_EQ(VLR_SUCCESS, vlrContextCreateEnvironmentLight(m_context, &light));
    ASSERT_EQ(VLR_SUCCESS, vlrContextCreateImage(m_context, {4, 1}, &imageDesc, texel, &image));
    ASSERT_EQ(VLR_SUCCESS, vlrContextCreateMaterialSystem(m_context, 0, &system));
    ASSERT_EQ(VLR_SUCCESS, vlrMaterialSystemCreateNode(system, VLR_MATERIAL_NODE_IMAGE_TEXTURE, &node));
    ASSERT_EQ(VLR_SUCCESS, vlrxCreateContext(system, 1, &uberContext));
    ASSERT_EQ(VLR_SUCCESS, vlrxCreateMaterial(uberContext, VLRX_MATERIAL_UBER, &uber));
    ASSERT_EQ(VLR_SUCCESS, vlrContextCreateFrameBuffer(m_context, {4, 3}, &fbDesc, &output));
    ASSERT_EQ(VLR_SUCCESS, vlrContextCreateMesh(m_context, positions, 3, 12, nullptr, 0, 0, nullptr, 0, 0,
                                                indices, 4, nullptr, 0, nullptr, 0, faces, 1, &shape));
    // Ten objects were made: scene, camera, light, image, material system, node, uber context,
    // uber material, frame buffer and shape. So the support library's context and material also
    // count as live objects.
    EXPECT_EQ(before + 10, vlrTestLiveObjectCount());

    // The links below form a graph: the image feeds the node and the light, the node feeds the
    // uber material, the material goes on the shape, and the shape, light and camera go into the
    // scene, which the context holds with its colour output.
    EXPECT_EQ(VLR_SUCCESS, vlrMaterialNodeSetInputImageData(node, "data", image));
    EXPECT_EQ(VLR_SUCCESS, vlrEnvironmentLightSetImage(light, image));
    EXPECT_EQ(VLR_SUCCESS, vlrxMaterialSetParameterN(uberContext, uber, VLRX_UBER_DIFFUSE_COLOR, node));
    EXPECT_EQ(VLR_SUCCESS, vlrxMaterialCommit(uberContext, uber));
    EXPECT_EQ(VLR_SUCCESS, vlrxShapeAttachMaterial(uberContext, shape, uber));
    EXPECT_EQ(VLR_SUCCESS, vlrSceneAttachShape(scene, shape));
    EXPECT_EQ(VLR_SUCCESS, vlrSceneAttachLight(scene, light));
    EXPECT_EQ(VLR_SUCCESS, vlrSceneSetCamera(scene, camera));
    EXPECT_EQ(VLR_SUCCESS, vlrContextSetScene(m_context, scene));
    EXPECT_EQ(VLR_SUCCESS, vlrContextSetAOV(m_context, VLR_AOV_COLOR, output));

    // Release everything but the context, users before and after what they
    // use; the context still renders and exports the scene it holds.
    EXPECT_EQ(VLR_SUCCESS, vlrObjectDelete(image));
    // The uber context goes before the material system it was made from and before the shape that
    // carries its material.
    EXPECT_EQ(VLR_SUCCESS, vlrxDeleteContext(uberContext));
    EXPECT_EQ(VLR_SUCCESS, vlrObjectDelete(system));
    EXPECT_EQ(VLR_SUCCESS, vlrObjectDelete(shape));
    EXPECT_EQ(VLR_SUCCESS, vlrObjectDelete(node));
    // The scene is deleted while the context still has it set.
    EXPECT_EQ(VLR_SUCCESS, vlrObjectDelete(scene));
    // The support context took its materials' handles with it.
    EXPECT_EQ(VLR_ERROR_INVALID_OBJECT, vlrxMaterialCommit(uberContext, uber));
    // Deleting the material again is refused too, so it cannot be released twice.
    EXPECT_EQ(VLR_ERROR_INVALID_OBJECT, vlrxMaterialDelete(uberContext, uber));
    EXPECT_EQ(VLR_SUCCESS, vlrObjectDelete(camera));
    EXPECT_EQ(VLR_SUCCESS, vlrObjectDelete(light));
    EXPECT_EQ(VLR_SUCCESS, vlrObjectDelete(output));
    // The count is back at the baseline, yet the render after it must still succeed with the scene
    // the context was given.
    EXPECT_EQ(before, vlrTestLiveObjectCount());
    EXPECT_EQ(VLR_SUCCESS, vlrContextRender(m_context));
}

// Uses a context of its own, not the fixture's m_context, because that context is deleted before
// the objects it created.
TEST_F(Registry, DeletingTheContextFirstLeavesItsObjectsSafe)
{
    vlr_context context = nullptr;
    ASSERT_EQ(VLR_SUCCESS, vlrCreateContext(VLR_API_VERSION, &m_plugin, 1, VLR_CREATION_FLAGS_ENABLE_CPU,
                                            nullptr, "", &context));
    vlr_scene scene = nullptr;
    vlr_framebuffer frameBuffer = nullptr;
    vlr_camera camera = nullptr;
    const vlr_framebuffer_desc desc{2, 2};
    ASSERT_EQ(VLR_SUCCESS, vlrContextCreateScene(context, &scene));
    ASSERT_EQ(VLR_SUCCESS, vlrContextCreateFrameBuffer(context, {4, 3}, &desc, &frameBuffer));
    ASSERT_EQ(VLR_SUCCESS, vlrContextCreateCamera(context, &camera));
    EXPECT_EQ(VLR_SUCCESS, vlrContextSetScene(context, scene));
    EXPECT_EQ(VLR_SUCCESS, vlrContextSetAOV(context, VLR_AOV_COLOR, frameBuffer));

    // Only the context goes here; the scene, frame buffer and camera it created stay live.
    EXPECT_EQ(VLR_SUCCESS, vlrObjectDelete(context));
    // The deleted context's handle is stale, while the lines after it use its objects.
    EXPECT_EQ(VLR_ERROR_INVALID_OBJECT, vlrContextRender(context));
    EXPECT_EQ(VLR_SUCCESS, vlrFrameBufferClear(frameBuffer));
    EXPECT_EQ(VLR_SUCCESS, vlrSceneSetCamera(scene, camera));
    // makeSquare builds its shape in the fixture's context, which is not the scene's context, so
    // the link is refused with a context error rather than an object error.
    EXPECT_EQ(VLR_ERROR_INVALID_CONTEXT, vlrSceneAttachShape(scene, makeSquare()))
        << "a shape of another context";
    // Objects that outlive their context can still be deleted one by one.
    EXPECT_EQ(VLR_SUCCESS, vlrObjectDelete(scene));
    EXPECT_EQ(VLR_SUCCESS, vlrObjectDelete(camera));
    EXPECT_EQ(VLR_SUCCESS, vlrObjectDelete(frameBuffer));
}

TEST_F(Registry, BadHandlesAreRefused)
{
    vlr_scene scene = makeScene();
    vlr_camera camera = nullptr;
    ASSERT_EQ(VLR_SUCCESS, vlrContextCreateCamera(m_context, &camera));
    // Deleted at once, so that camera's handle is stale from here on.
    ASSERT_EQ(VLR_SUCCESS, vlrObjectDelete(camera));

    // The address of a plain int, which was never handed out as a handle.
    int notAnObject = 0;
    EXPECT_EQ(VLR_ERROR_NULLPTR, vlrObjectDelete(nullptr));
    EXPECT_EQ(VLR_ERROR_INVALID_OBJECT, vlrObjectDelete(camera)) << "deleted twice";
    EXPECT_EQ(VLR_ERROR_INVALID_OBJECT, vlrSceneSetCamera(scene, camera)) << "stale handle";
    EXPECT_EQ(VLR_ERROR_INVALID_OBJECT, vlrContextRender(&notAnObject));
    // A live handle of the wrong kind: a scene where a context is expected.
    EXPECT_EQ(VLR_ERROR_INVALID_OBJECT, vlrContextRender(scene)) << "wrong kind";
    // A scene passed where a shape is expected is refused in the same way.
    EXPECT_EQ(VLR_ERROR_INVALID_OBJECT, vlrSceneAttachShape(scene, scene));
    EXPECT_EQ(VLR_ERROR_NULLPTR, vlrSceneAttachShape(scene, nullptr));
    // A null out-pointer is refused in the same way as a null handle.
    EXPECT_EQ(VLR_ERROR_NULLPTR, vlrContextCreateScene(m_context, nullptr));

    // Uber objects are released only through the support library.
    vlrx_context uberContext = makeUberContext(makeMaterialSystem());
    vlrx_material uber = makeUberMaterial(uberContext);
    // vlrObjectDelete refuses both support-library handles, the context and the material.
    EXPECT_EQ(VLR_ERROR_INVALID_OBJECT, vlrObjectDelete(uberContext));
    EXPECT_EQ(VLR_ERROR_INVALID_OBJECT, vlrObjectDelete(uber));
    // A material handle cast to a context handle is refused by the support library as well.
    EXPECT_EQ(VLR_ERROR_INVALID_OBJECT, vlrxDeleteContext(reinterpret_cast<vlrx_context>(uber)));
}

TEST_F(Registry, LinksThatWouldCloseACycleAreRefused)
{
    vlr_material_system system = makeMaterialSystem();
    vlr_material_node a = nullptr, b = nullptr;
    // Both nodes are of kind 3; their inputs are named "next" and "self".
    ASSERT_EQ(VLR_SUCCESS, vlrMaterialSystemCreateNode(system, 3, &a));
    keep(a);
    ASSERT_EQ(VLR_SUCCESS, vlrMaterialSystemCreateNode(system, 3, &b));
    keep(b);
    EXPECT_EQ(VLR_SUCCESS, vlrMaterialNodeSetInputN(a, "next", b));
    // Linking b to a would close the loop a → b → a.
    EXPECT_EQ(VLR_ERROR_INVALID_PARAMETER, vlrMaterialNodeSetInputN(b, "next", a));
    // A node linked to itself is a cycle of one and is refused.
    EXPECT_EQ(VLR_ERROR_INVALID_PARAMETER, vlrMaterialNodeSetInputN(a, "self", a));

    vlrx_context uberContext = makeUberContext(system);
    vlrx_material x = makeUberMaterial(uberContext);
    vlrx_material y = makeUberMaterial(uberContext);
    // x now blends y, so y blending x would close a cycle.
    EXPECT_EQ(VLR_SUCCESS, vlrxMaterialSetParameterUber(uberContext, x, VLRX_UBER_BLEND_COLOR0, y));
    EXPECT_EQ(VLR_ERROR_INVALID_PARAMETER,
              vlrxMaterialSetParameterUber(uberContext, y, VLRX_UBER_BLEND_COLOR0, x));
    // Replacing the link by a value opens the way again.
    EXPECT_EQ(VLR_SUCCESS, vlrxMaterialSetParameterF(uberContext, x, VLRX_UBER_BLEND_COLOR0, 1, 1, 1, 1));
    // The value set at the line above removed the link from x to y, so y may now blend x.
    EXPECT_EQ(VLR_SUCCESS, vlrxMaterialSetParameterUber(uberContext, y, VLRX_UBER_BLEND_COLOR0, x));
}

}  // namespace
