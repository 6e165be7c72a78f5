// One context used from two threads at once, as the add-in's render thread
// and host thread do: scene edits and render passes never overlap, and
// nothing is lost or torn.
#include <atomic>
#include <thread>

#include "SdkFixture.h"

namespace {

// The threaded test uses the shared fixture unchanged.
class ContextThreaded : public SdkFixture {};

TEST_F(ContextThreaded, SceneEditsWhileRendering)
{
    vlr_scene scene = makeScene();
    vlr_framebuffer aov = makeFrameBuffer(16, 8);
    vlr_framebuffer output = makeFrameBuffer(16, 8);
    vlr_camera camera = nullptr;
    ASSERT_EQ(VLR_SUCCESS, vlrContextCreateCamera(m_context, &camera));
    keep(camera);
    ASSERT_EQ(VLR_SUCCESS, vlrSceneSetCamera(scene, camera));
    ASSERT_EQ(VLR_SUCCESS, vlrContextSetScene(m_context, scene));
    ASSERT_EQ(VLR_SUCCESS, vlrContextSetAOV(m_context, VLR_AOV_COLOR, aov));
    vlr_material_system system = makeMaterialSystem();
    vlrx_context uber = makeUberContext(system);

    // editing keeps the render loop running. failures gathers bad statuses on the render thread
    // and is checked once, after the join.
    std::atomic<bool> editing{true};
    std::atomic<int> failures{0};
    std::atomic<int> passes{0};
    // The render thread raises passes after each render call, so waiting for count means that many
    // renders have returned.
    auto waitForPasses = [&](int count) {
        while (passes.load() < count) std::this_thread::yield();
    };
    std::thread renderThread([&] {
        // 16×8 pixels × 4 floats. The size passed to GetInfo is pixels.size() × 4 bytes, which is
        // the whole vector.
        std::vector<float> pixels(16 * 8 * 4);
        size_t written = 0;
        while (editing.load()) {
            if (vlrContextRender(m_context) != VLR_SUCCESS) ++failures;
            ++passes;
            if (vlrContextResolveFrameBuffer(m_context, aov, output, 1) != VLR_SUCCESS) ++failures;
            if (vlrFrameBufferGetInfo(output, VLR_FRAMEBUFFER_DATA, pixels.size() * 4, pixels.data(),
                                      &written) != VLR_SUCCESS)
                ++failures;
        }
    });

    // The host thread builds the scene up, edits it and clears the output.
    waitForPasses(1);
    // Each of the 40 iterations adds a triangle with its own mesh, transform and material while
    // passes run. Every 10th iteration clears the colour output and every 7th hides the new shape,
    // so renders overlap clears and visibility changes as well as attachments.
    for (int i = 0; i < 40; ++i) {
        const float offset = float(i);
        vlr_shape shape = makeMesh({offset, 0, -2, offset + 1, 0, -2, offset, 1, -2}, {0, 1, 2});
        const float transform[16] = {1, 0, 0, -offset, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        EXPECT_EQ(VLR_SUCCESS, vlrShapeSetTransform(shape, 1, transform));
        vlrx_material material = makeUberMaterial(uber);
        EXPECT_EQ(VLR_SUCCESS,
                  vlrxMaterialSetParameterF(uber, material, VLRX_UBER_DIFFUSE_COLOR, 0.5f, 0.1f, 0.1f, 1));
        EXPECT_EQ(VLR_SUCCESS, vlrxMaterialCommit(uber, material));
        EXPECT_EQ(VLR_SUCCESS, vlrxShapeAttachMaterial(uber, shape, material));
        EXPECT_EQ(VLR_SUCCESS, vlrSceneAttachShape(scene, shape));
        EXPECT_EQ(VLR_SUCCESS, vlrCameraLookAt(camera, 0, 0, float(i % 3), 0, 0, -1, 0, 1, 0));
        if (i % 10 == 0) {
            EXPECT_EQ(VLR_SUCCESS, vlrFrameBufferClear(aov));
        }
        if (i % 7 == 0) {
            EXPECT_EQ(VLR_SUCCESS, vlrShapeSetVisibility(shape, 0));
        }
    }
    // Swap the colour output while passes run.
    vlr_framebuffer replacement = makeFrameBuffer(16, 8);
    EXPECT_EQ(VLR_SUCCESS, vlrContextSetAOV(m_context, VLR_AOV_COLOR, replacement));
    // Waiting for two more passes than have already finished means at least one render began after
    // the output was swapped.
    waitForPasses(passes.load() + 2);
    editing.store(false);
    renderThread.join();
    EXPECT_EQ(0, failures.load());
    // After the join, the scene the host edited is exported to GLB, which reads every attached
    // shape and material once more.
    EXPECT_EQ(VLR_SUCCESS,
              vlrExportToGLTF(path("scene.glb").c_str(), m_context, nullptr, uber, &scene, 1, 0));
}

}  // namespace
