// A render through the API from scene to resolved image: the hand-off to
// the path tracer keeps the camera's orientation and the image's row order.
#include "SdkFixture.h"

namespace {

// Adds makeGlow to the SDK fixture, shared by the render tests below.
class Render : public SdkFixture {
protected:
    // White light from both sides.
    void makeGlow(vlrx_context uber, vlrx_material& glow)
    {
        // The material is committed only after all three emission parameters are set, and before
        // any shape uses it.
        glow = makeUberMaterial(uber);
        ASSERT_EQ(VLR_SUCCESS, vlrxMaterialSetParameterF(uber, glow, VLRX_UBER_EMISSION_COLOR, 1, 1, 1, 1));
        ASSERT_EQ(VLR_SUCCESS, vlrxMaterialSetParameterF(uber, glow, VLRX_UBER_EMISSION_WEIGHT, 1, 1, 1, 1));
        ASSERT_EQ(VLR_SUCCESS, vlrxMaterialSetParameterU(uber, glow, VLRX_UBER_EMISSION_MODE, 2));
        ASSERT_EQ(VLR_SUCCESS, vlrxMaterialCommit(uber, glow));
    }
};

// The test passes only if the picture is not mirrored or flipped on its way from the path tracer
// to the resolved image.
TEST_F(Render, EmissiveSquareAppearsWhereTheCameraSeesIt)
{
    // 24×16 is 3:2, the same ratio as the 36×24 mm sensor set below.
    constexpr unsigned kWidth = 24, kHeight = 16;
    vlr_scene scene = makeScene();
    vlr_camera camera = nullptr;
    ASSERT_EQ(VLR_SUCCESS, vlrContextCreateCamera(m_context, &camera));
    keep(camera);
    // The eye is at (0,0,3), it looks at the origin, and +y is up.
    ASSERT_EQ(VLR_SUCCESS, vlrCameraLookAt(camera, 0, 0, 3, 0, 0, 0, 0, 1, 0));
    // At a distance of 3 the view spans about ±1.54 across (3·0.018/0.035) and ±1.03 up and down
    // (3·0.012/0.035). So the square, 0.5 each side of x=0 and from y=0.2 to 0.9, lies in the
    // middle of the upper half.
    ASSERT_EQ(VLR_SUCCESS, vlrCameraSetFocalLength(camera, 0.035f));
    ASSERT_EQ(VLR_SUCCESS, vlrCameraSetSensorSize(camera, 0.036f, 0.024f));
    ASSERT_EQ(VLR_SUCCESS, vlrSceneSetCamera(scene, camera));

    // A square in the upper half of the view, glowing white on both sides.
    vlr_shape square = makeMesh({-0.5f, 0.2f, 0, 0.5f, 0.2f, 0, 0.5f, 0.9f, 0, -0.5f, 0.9f, 0},
                                {0, 1, 2, 0, 2, 3}, {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1});
    vlrx_context uber = makeUberContext(makeMaterialSystem());
    vlrx_material glow = nullptr;
    // makeGlow's ASSERTs only return from makeGlow, so the test has to check for a fatal failure
    // here and stop.
    ASSERT_NO_FATAL_FAILURE(makeGlow(uber, glow));
    ASSERT_EQ(VLR_SUCCESS, vlrxShapeAttachMaterial(uber, square, glow));
    ASSERT_EQ(VLR_SUCCESS, vlrSceneAttachShape(scene, square));

    // aov gathers the passes; output receives the resolved image that is read back.
    vlr_framebuffer aov = makeFrameBuffer(kWidth, kHeight);
    vlr_framebuffer output = makeFrameBuffer(kWidth, kHeight);
    ASSERT_EQ(VLR_SUCCESS, vlrContextSetScene(m_context, scene));
    ASSERT_EQ(VLR_SUCCESS, vlrContextSetAOV(m_context, VLR_AOV_COLOR, aov));
    // Four passes are gathered into aov before it is resolved.
    for (int pass = 0; pass < 4; ++pass) ASSERT_EQ(VLR_SUCCESS, vlrContextRender(m_context));
    ASSERT_EQ(VLR_SUCCESS, vlrContextResolveFrameBuffer(m_context, aov, output, 1));

    std::vector<float> pixels(size_t(kWidth) * kHeight * 4);
    size_t written = 0;
    // The buffer size is given in bytes.
    ASSERT_EQ(VLR_SUCCESS, vlrFrameBufferGetInfo(output, VLR_FRAMEBUFFER_DATA, pixels.size() * sizeof(float),
                                                 pixels.data(), &written));
    // Reads the red channel of an RGBA pixel, stored row by row with row 0 first, so that row 0 is
    // the top of the view.
    auto red = [&](unsigned x, unsigned y) {
        return pixels[4 * (size_t(y) * kWidth + x)];
    };
    // Row 4 of 16 sits near y≈0.45, inside the square. Row 12 lies below the square, and column 1
    // lies near x≈−1.35, outside its ±0.5.
    EXPECT_GT(red(kWidth / 2, kHeight / 4), 0.9f) << "the square, in the top half of the rows";
    EXPECT_LT(red(kWidth / 2, 3 * kHeight / 4), 0.1f) << "below the square";
    EXPECT_LT(red(1, kHeight / 4), 0.1f) << "beside the square";
}

TEST_F(Render, ADeletedShapeLeavesItsScenesAndItsGeometryGoes)
{
    vlr_scene first = makeScene();
    vlr_scene second = makeScene();
    vlr_framebuffer aov = makeFrameBuffer(8, 8);
    ASSERT_EQ(VLR_SUCCESS, vlrContextSetScene(m_context, first));
    ASSERT_EQ(VLR_SUCCESS, vlrContextSetAOV(m_context, VLR_AOV_COLOR, aov));
    // Baselines, since the fixture's own objects may already hold geometry.
    const size_t meshesBefore = vlrTestLiveMeshCount();
    const size_t bytesBefore = vlrTestLiveGeometryBytes();

    // Not kept: the test deletes it.
    const std::vector<float> positions = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
    const std::vector<int> indices = {0, 1, 2, 0, 2, 3};
    const std::vector<int> faces = {3, 3};
    vlr_shape square = nullptr;
    // No normals or uvs (null with count 0); the same index array is passed as all three index
    // lists, and there are two triangle faces.
    ASSERT_EQ(VLR_SUCCESS, vlrContextCreateMesh(m_context, positions.data(), 4, 12, nullptr, 0, 12, nullptr,
                                                0, 8, indices.data(), 4, indices.data(), 4, indices.data(), 4,
                                                faces.data(), faces.size(), &square));
    ASSERT_EQ(VLR_SUCCESS, vlrSceneAttachShape(first, square));
    ASSERT_EQ(VLR_SUCCESS, vlrSceneAttachShape(second, square));
    // The tracer's structures are built when a pass runs, not when the shape is created or
    // attached.
    ASSERT_EQ(VLR_SUCCESS, vlrContextRender(m_context)) << "the tracer builds its structures";
    EXPECT_EQ(meshesBefore + 1, vlrTestLiveMeshCount());
    // 12 floats of positions and 6 uint32 indices, 48 + 24 = 72 bytes, counted once although two
    // scenes use the mesh.
    EXPECT_EQ(bytesBefore + 12 * sizeof(float) + 6 * sizeof(uint32_t), vlrTestLiveGeometryBytes());

    // Deleted while it is still attached to both scenes.
    ASSERT_EQ(VLR_SUCCESS, vlrObjectDelete(square));
    // The next pass finds the shape gone and lets its structures go.
    ASSERT_EQ(VLR_SUCCESS, vlrContextRender(m_context));
    // The mesh count drops back only after the pass that follows the delete.
    EXPECT_EQ(meshesBefore, vlrTestLiveMeshCount()) << "detached from both scenes";
    EXPECT_EQ(bytesBefore, vlrTestLiveGeometryBytes());
    // After the delete, the handle is stale for every scene.
    EXPECT_EQ(VLR_ERROR_INVALID_OBJECT, vlrSceneAttachShape(first, square));
}

// A glowing square `side` wide at `centre` (by its vertices or, with
// `placed`, by the shape's transform), seen face on from `distance` away:
// the renderer fails the pass with a status where Embree would not take
// its rays or its arithmetic would overflow, and renders it otherwise.
TEST_F(Render, ScenesBeyondTheRenderersRangeFailWithAStatus)
{
    // One scene per case; renders says whether the pass must succeed.
    struct Case {
        const char* name;
        float side, centre, distance;
        bool placed;
        bool renders;
        float orthoWidth = 0.f;  // 0: a perspective camera
    };
    const Case cases[] = {
        {"a square 5e10 wide, seen whole", 5e10f, 0.f, 1.2e11f, false, true},
        {"a square 1e15 wide", 1e15f, 0.f, 3e15f, false, false},
        {"a unit square modelled 1e12 from the origin", 1.f, 1e12f, 3.f, false, false},
        {"a unit square placed 1e12 from the origin", 1.f, 1e12f, 3.f, true, false},
        {"a unit square seen from 1e13 away", 1.f, 0.f, 1e13f, false, false},
        {"a square 1e30 wide", 1e30f, 0.f, 3e30f, false, false},
        // Its rays start up to 5e13 beside the eye.
        {"a unit square seen by an orthographic camera 1e14 wide", 1.f, 0.f, 3.f, false, false, 1e14f},
    };
    // 8×8 pixels, so pixel (4,4) lies at the centre of the view.
    constexpr unsigned kSize = 8;
    vlrx_context uber = makeUberContext(makeMaterialSystem());
    vlrx_material glow = nullptr;
    ASSERT_NO_FATAL_FAILURE(makeGlow(uber, glow));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vlr_scene scene = makeScene();
        vlr_camera camera = nullptr;
        ASSERT_EQ(VLR_SUCCESS, vlrContextCreateCamera(m_context, &camera));
        keep(camera);
        // The eye stands at (centre, 0, distance) and looks straight at (centre, 0, 0), so the
        // square is always in the middle of the view.
        ASSERT_EQ(VLR_SUCCESS, vlrCameraLookAt(camera, c.centre, 0, c.distance, c.centre, 0, 0, 0, 1, 0));
        if (c.orthoWidth > 0.f) {
            ASSERT_EQ(VLR_SUCCESS, vlrCameraSetMode(camera, VLR_CAMERA_MODE_ORTHOGRAPHIC));
            ASSERT_EQ(VLR_SUCCESS, vlrCameraSetOrthoWidth(camera, c.orthoWidth));
            ASSERT_EQ(VLR_SUCCESS, vlrCameraSetOrthoHeight(camera, c.orthoWidth));
        }
        ASSERT_EQ(VLR_SUCCESS, vlrSceneSetCamera(scene, camera));
        // h is half the side. A placed square is modelled around x=0 and moved by its transform;
        // otherwise its vertices already sit around x=centre, for example ±0.5 around 1e12.
        const float h = c.side / 2, at = c.placed ? 0.f : c.centre;
        vlr_shape square = makeMesh({at - h, -h, 0, at + h, -h, 0, at + h, h, 0, at - h, h, 0},
                                    {0, 1, 2, 0, 2, 3}, {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1});
        if (c.placed) {
            // Row-major with the translation in the fourth column, which moves x by centre.
            const float transform[16] = {1, 0, 0, c.centre, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
            ASSERT_EQ(VLR_SUCCESS, vlrShapeSetTransform(square, 1, transform));  // rows
        }
        ASSERT_EQ(VLR_SUCCESS, vlrxShapeAttachMaterial(uber, square, glow));
        ASSERT_EQ(VLR_SUCCESS, vlrSceneAttachShape(scene, square));
        // A new aov and output for each case, sized to the 8×8 view.
        vlr_framebuffer aov = makeFrameBuffer(kSize, kSize);
        vlr_framebuffer output = makeFrameBuffer(kSize, kSize);
        ASSERT_EQ(VLR_SUCCESS, vlrContextSetScene(m_context, scene));
        ASSERT_EQ(VLR_SUCCESS, vlrContextSetAOV(m_context, VLR_AOV_COLOR, aov));
        // A failing case must fail with the internal-error status, and the next pass must fail the
        // same way.
        if (!c.renders) {
            // Every pass, not only the first.
            EXPECT_EQ(VLR_ERROR_INTERNAL_ERROR, vlrContextRender(m_context));
            EXPECT_EQ(VLR_ERROR_INTERNAL_ERROR, vlrContextRender(m_context));
            continue;
        }
        // A single pass must be enough to light the centre pixel.
        ASSERT_EQ(VLR_SUCCESS, vlrContextRender(m_context));
        ASSERT_EQ(VLR_SUCCESS, vlrContextResolveFrameBuffer(m_context, aov, output, 1));
        std::vector<float> pixels(size_t(kSize) * kSize * 4);
        size_t written = 0;
        ASSERT_EQ(VLR_SUCCESS, vlrFrameBufferGetInfo(output, VLR_FRAMEBUFFER_DATA,
                                                     pixels.size() * sizeof(float), pixels.data(), &written));
        // The red channel of pixel (4,4).
        EXPECT_GT(pixels[4 * (size_t(kSize / 2) * kSize + kSize / 2)], 0.9f) << "the square in the middle";
    }
}

// The status says what kind of failure a pass met; the context's last error
// message says what failed, until a pass succeeds.
TEST_F(Render, AFailedPassSaysWhyInItsContextsLastErrorMessage)
{
    // Two calls: the first, with no buffer, gives the text length; the second fills a buffer one
    // byte longer than that. The buffer is pre-filled with '?', written must count the NUL, and
    // the resize drops it.
    auto lastErrorMessage = [&] {
        size_t size = 0;
        EXPECT_EQ(VLR_SUCCESS,
                  vlrContextGetInfo(m_context, VLR_CONTEXT_LAST_ERROR_MESSAGE, 0, nullptr, &size));
        std::string text(size + 1, '?');
        size_t written = 0;
        EXPECT_EQ(VLR_SUCCESS, vlrContextGetInfo(m_context, VLR_CONTEXT_LAST_ERROR_MESSAGE, text.size(),
                                                 text.data(), &written));
        EXPECT_EQ(size + 1, written) << "the text and its NUL";
        text.resize(size);
        return text;
    };
    // A context that has not rendered yet reports an empty message.
    EXPECT_EQ("", lastErrorMessage()) << "no pass yet";

    vlrx_context uber = makeUberContext(makeMaterialSystem());
    vlrx_material glow = nullptr;
    ASSERT_NO_FATAL_FAILURE(makeGlow(uber, glow));
    vlr_scene scene = makeScene();
    // A square 1e15 wide, the same size as the case refused in the test above.
    const float h = 5e14f;
    vlr_shape square = makeMesh({-h, -h, 0, h, -h, 0, h, h, 0, -h, h, 0}, {0, 1, 2, 0, 2, 3},
                                {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1});
    ASSERT_EQ(VLR_SUCCESS, vlrxShapeAttachMaterial(uber, square, glow));
    ASSERT_EQ(VLR_SUCCESS, vlrSceneAttachShape(scene, square));
    ASSERT_EQ(VLR_SUCCESS, vlrContextSetScene(m_context, scene));
    ASSERT_EQ(VLR_SUCCESS, vlrContextSetAOV(m_context, VLR_AOV_COLOR, makeFrameBuffer(8, 8)));
    // The pass fails here because of the square's size; the range check refuses the pass before it
    // renders.
    ASSERT_EQ(VLR_ERROR_INTERNAL_ERROR, vlrContextRender(m_context));
    const std::string why = lastErrorMessage();
    // The message itself states the cause of the failure, beyond the bare status.
    EXPECT_NE(why.find("lies beyond the renderer's range"), std::string::npos) << why;

    // A new, empty scene renders; that successful pass clears the message.
    ASSERT_EQ(VLR_SUCCESS, vlrContextSetScene(m_context, makeScene()));
    ASSERT_EQ(VLR_SUCCESS, vlrContextRender(m_context));
    EXPECT_EQ("", lastErrorMessage()) << "the latest pass succeeded";
}

}  // namespace
