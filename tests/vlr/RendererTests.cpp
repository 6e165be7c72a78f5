/*
 * Checks Renderer against the SDK call log: which calls construction, render, copy, resize,
 * destruction and glTF export make, in what order and with which arguments. Objects appear in the
 * log as #n, numbered in creation order, so the expectations depend on that order.
 * vlrTestInjectFailure makes a chosen call fail, which shows how the renderer unwinds and what it
 * throws and logs. The RendererTest fixture's TearDown then checks that no SDK object outlives the
 * renderer.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "RendererTestSupport.h"
#include "tests/support/SdkCallLog.h"
#include "tests/support/TemporaryDirectory.h"
#include "vlr/DataScene.h"
#include "vlr/Error.h"
#include "vlr/Utf8.h"

namespace {

using test_support::callName;
using test_support::countSdkCalls;
using test_support::sdkCallNames;
using test_support::sdkCalls;

using RendererTest = vlrtest::RendererTest;

TEST_F(RendererTest, ConstructionMakesTheContextAndSendsTheSettings)
{
    vlr::RendererSettings settings = tinySettings();
    settings.creationFlags = 16;
    settings.maxRecursion = 5;
    settings.preview = false;
    settings.textureCompression = true;
    // Drops the calls the fixture made, so the log holds only the construction.
    vlrTestClearCallLog();
    makeRenderer(settings);

    const std::vector<std::string> expected = {
        "vlrCreateContext",         "vlrContextSetActivePlugin",   "vlrContextCreateMaterialSystem",
        "vlrxCreateContext",        "vlrContextCreateFrameBuffer", "vlrContextCreateFrameBuffer",
        "vlrContextCreateScene",    "vlrContextCreateCamera",      "vlrContextSetAOV",
        "vlrContextSetParameter1u", "vlrContextSetParameter1f",    "vlrContextSetParameter1u",
        "vlrContextSetParameter1u", "vlrFrameBufferClear",         "vlrFrameBufferClear",
    };
    EXPECT_EQ(sdkCallNames(), expected);
    const auto calls = sdkCalls();
    ASSERT_EQ(calls.size(), expected.size());
    // Objects are numbered from #1 in creation order: context, material
    // system, support context, AOV buffer, output buffer, scene, camera.
    EXPECT_EQ(calls[8], "vlrContextSetAOV(#1, 0, #4)");
    // Booleans go as 1u parameters: preview false gives 0, and textureCompression true gives 1.
    EXPECT_EQ(calls[9], "vlrContextSetParameter1u(#1, \"preview\", 0)");
    EXPECT_EQ(calls[10], "vlrContextSetParameter1f(#1, \"raycastepsilon\", 0.02)");
    EXPECT_EQ(calls[11], "vlrContextSetParameter1u(#1, \"maxRecursion\", 5)");
    EXPECT_EQ(calls[12], "vlrContextSetParameter1u(#1, \"texturecompression\", 1)");
    EXPECT_EQ(calls[13], "vlrFrameBufferClear(#4)");
    EXPECT_EQ(calls[14], "vlrFrameBufferClear(#5)");
    // creationFlags is not sent as a parameter; the context keeps it.
    EXPECT_EQ(m_renderer->m_context.m_creationFlags, 16u);
}

TEST_F(RendererTest, FailedConstructionLeavesNoObject)
{
    // Fails the second frame-buffer creation, after the context, material system, support context
    // and first buffer exist. All of them must be deleted before the throw.
    vlrTestInjectFailure("vlrContextCreateFrameBuffer", 2, -3, 1);
    EXPECT_THROW(makeRenderer(), vlr::Error);
    // Fails the raycastepsilon parameter, after every object has been made, so the whole set must
    // be unwound.
    vlrTestInjectFailure("vlrContextSetParameter1f", 1, -12, 1);
    EXPECT_THROW(makeRenderer(), vlr::Error);
    // TearDown checks that nothing is left.
}

TEST_F(RendererTest, RenderResolvesThePassesSoFarThenRendersOne)
{
    vlr::Renderer& renderer = makeRenderer();
    vlrTestClearCallLog();
    renderer.render();
    const std::vector<std::string> expected = {"vlrContextResolveFrameBuffer(#1, #4, #5, 1)",
                                               "vlrContextRender(#1)"};
    EXPECT_EQ(sdkCalls(), expected);
}

TEST_F(RendererTest, CopiesOnlyWhenAPassWasResolvedSinceTheLastCopy)
{
    vlr::Renderer& renderer = makeRenderer();
    const vlr::FrameBufferSysmem& output = renderer.m_outputFrameBuffer;
    // m_revision rises with each render(). updateFrameBuffer copies only when it differs from
    // m_copiedRevision, and then records it.
    EXPECT_EQ(output.m_revision, 0u);
    EXPECT_EQ(output.m_copiedRevision, 0u);

    auto copied = [&] {
        vlrTestClearCallLog();
        renderer.updateFrameBuffer();
        // A vlrFrameBufferGetInfo call is the sign that a copy happened.
        return countSdkCalls("vlrFrameBufferGetInfo") > 0;
    };
    EXPECT_FALSE(copied());

    renderer.render();
    renderer.render();
    EXPECT_TRUE(copied());
    // Two renders give revision 2. The copy records 2, so the next call copies nothing.
    EXPECT_EQ(output.m_copiedRevision, 2u);
    EXPECT_FALSE(copied());

    renderer.render();
    // Clearing sets both counters back to 0, so a pass rendered before the clear is never copied.
    renderer.clearFrameBuffers();
    EXPECT_EQ(output.m_revision, 0u);
    EXPECT_EQ(output.m_copiedRevision, 0u);
    EXPECT_FALSE(copied());
}

TEST_F(RendererTest, ResizeToTheSameSizeDoesNothing)
{
    vlr::Renderer& renderer = makeRenderer();
    renderer.render();
    vlrTestClearCallLog();
    EXPECT_FALSE(renderer.resizeFrameBuffer(16, 16));
    // Equal sizes return false before any SDK call, and the revision from the earlier render stays
    // at 1.
    EXPECT_EQ(vlrTestCallCount(), 0u);
    EXPECT_EQ(renderer.m_outputFrameBuffer.m_revision, 1u);
}

TEST_F(RendererTest, ResizeReplacesBothBuffersAndRestartsTheRevisions)
{
    vlr::Renderer& renderer = makeRenderer();
    renderer.render();
    renderer.updateFrameBuffer();
    vlrTestClearCallLog();
    EXPECT_TRUE(renderer.resizeFrameBuffer(8, 4));

    const std::vector<std::string> expected = {
        "vlrContextCreateFrameBuffer",
        "vlrContextCreateFrameBuffer",
        "vlrContextSetAOV",
        "vlrContextSetAOV",
        "vlrObjectDelete",
        "vlrObjectDelete",
        "vlrFrameBufferClear",
        "vlrFrameBufferClear",
    };
    EXPECT_EQ(sdkCallNames(), expected);
    const auto calls = sdkCalls();
    // The old AOV buffer is detached before anything is deleted.
    EXPECT_EQ(calls[2], "vlrContextSetAOV(#1, 0, null)");
    // The new AOV buffer is attached before the old buffers go.
    EXPECT_EQ(calls[3], "vlrContextSetAOV(#1, 0, #9)");
    EXPECT_EQ(calls[4], "vlrObjectDelete(#5)");  // old output
    EXPECT_EQ(calls[5], "vlrObjectDelete(#4)");  // old AOV

    const vlr::FrameBufferSysmem& output = renderer.m_outputFrameBuffer;
    EXPECT_EQ(output.width(), 8u);
    EXPECT_EQ(output.height(), 4u);
    // 16 bytes per pixel, so 8 x 4 pixels take 512 bytes.
    EXPECT_EQ(output.buffer().size(), 16u * 8 * 4);
    EXPECT_EQ(output.m_revision, 0u);
    EXPECT_EQ(output.m_copiedRevision, 0u);

    renderer.render();
    renderer.render();
    // Two passes and a copy after the resize show that the system-memory buffer matches the new
    // SDK buffers.
    EXPECT_NO_THROW(renderer.updateFrameBuffer());
}

TEST_F(RendererTest, FailedResizeKeepsBothBuffersAtTheOldSize)
{
    vlr::Renderer& renderer = makeRenderer();
    // Either new buffer, or attaching the new AOV buffer (the second
    // vlrContextSetAOV of a resize, after the detach).
    const std::vector<std::pair<const char*, unsigned>> failures = {
        {"vlrContextCreateFrameBuffer", 1}, {"vlrContextCreateFrameBuffer", 2}, {"vlrContextSetAOV", 2}};
    for (const auto& [function, failing] : failures) {
        SCOPED_TRACE(std::string(function) + " " + std::to_string(failing));
        // Each case fails at a different point of the resize, and each must leave the old pair of
        // buffers attached.
        vlrTestInjectFailure(function, failing, -3, 1);
        EXPECT_THROW(renderer.resizeFrameBuffer(32, 8), vlr::Error);
        EXPECT_EQ(renderer.m_outputFrameBuffer.width(), 16u);
        EXPECT_EQ(renderer.m_outputFrameBuffer.height(), 16u);
        // Still consistent and attached: the next passes, copy and resize work.
        renderer.render();
        renderer.render();
        EXPECT_NO_THROW(renderer.updateFrameBuffer());
    }
    // Once no failure is injected, the same resize succeeds, so no failed attempt left state
    // behind that blocks it.
    EXPECT_TRUE(renderer.resizeFrameBuffer(32, 8));
    EXPECT_EQ(renderer.m_outputFrameBuffer.width(), 32u);
}

// A failed pass's error keeps the status's text; the renderer's words on
// what failed go in an error record of their own (an injected failure has
// no words and writes none: RendererThreadedTests).
TEST_F(RendererTest, AFailedPassNamesItsCause)
{
    vlr::Renderer& renderer = makeRenderer();
    vlr::DataScene scene;
    vlr::DataShape& mesh = scene.shapes[L"part__0"];
    // Coordinates of 1e15 lie beyond the renderer's range, so the pass fails with an internal
    // error.
    mesh.vertecies = {{-1e15, -1e15, 0}, {1e15, -1e15, 0}, {0, 1e15, 0}};
    mesh.indices = {0, 1, 2};
    renderer.update(scene);
    try {
        renderer.render();
        ADD_FAILURE() << "a model beyond the renderer's range rendered";
    } catch (const vlr::Error& e) {
        EXPECT_EQ(e.status(), VLR_ERROR_INTERNAL_ERROR);
        EXPECT_STREQ(e.what(), "Internal error");
    }
    // The detail lives only in the single error record: a prefix naming the failed pass, then the
    // range text.
    const std::vector<std::string> records = m_log.messages(vlrtest::Severity::error);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].rfind("The render pass failed: ", 0), 0u) << records[0];
    EXPECT_NE(records[0].find("lies beyond the renderer's range"), std::string::npos) << records[0];
}

TEST_F(RendererTest, DestructionDeletesTheSceneBeforeTheContext)
{
    vlr::Renderer& renderer = makeRenderer();
    vlr::DataScene scene;
    vlr::DataShape& mesh = scene.shapes[L"part__0"];
    mesh.vertecies = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    mesh.indices = {0, 1, 2};
    mesh.materialName = L"steel";
    scene.materialxNodes[L"steel"].type = 1;
    vlr::DataImage& image = scene.images[L"pixels"];
    image.pixels.assign(2 * 2 * 4, 255);
    image.width = 2;
    image.height = 2;
    scene.materialNodes[L"node"].type = 14;
    scene.lightsPoint[L"p"];
    scene.lightsDirectional[L"d"];
    scene.lightsSpot[L"s"];
    scene.lightsSky[L"sky"];
    renderer.update(scene);

    // Which function made each object.
    std::map<std::string, std::string> makers;
    // Index i of the creation calls is object #(i+1), which matches the SDK's numbering in
    // creation order.
    const auto made = test_support::sdkCreationCalls();
    for (std::size_t i = 0; i < made.size(); ++i) makers["#" + std::to_string(i + 1)] = callName(made[i]);

    vlrTestClearCallLog();
    m_renderer.reset();
    std::vector<std::string> deleted;
    for (const std::string& call : sdkCalls()) {
        const std::string name = callName(call);
        if (name == "vlrObjectDelete") {
            // Takes the id between "name(" and ")". For "vlrObjectDelete(#5)" the name is 15
            // characters and the call 19, so substr(16, 2) gives "#5".
            const std::string id = call.substr(name.size() + 1, call.size() - name.size() - 2);
            deleted.push_back(makers[id]);
        } else {
            // Deletions made through their own calls, such as vlrxMaterialDelete and
            // vlrxDeleteContext, keep their names.
            deleted.push_back(name);
        }
    }
    // Scene contents go first, then the camera and scene, then both frame buffers, then the
    // support context and material system. The context goes last.
    const std::vector<std::string> expected = {
        "vlrContextCreateSkyLight",
        "vlrContextCreateImage",
        "vlrContextCreateSpotLight",
        "vlrContextCreateDirectionalLight",
        "vlrContextCreatePointLight",
        "vlrxMaterialDelete",
        "vlrMaterialSystemCreateNode",
        "vlrContextCreateMesh",
        "vlrContextCreateCamera",
        "vlrContextCreateScene",
        "vlrContextCreateFrameBuffer",  // output
        "vlrContextCreateFrameBuffer",  // AOV
        "vlrxDeleteContext",
        "vlrContextCreateMaterialSystem",
        "vlrCreateContext",
    };
    EXPECT_EQ(deleted, expected);
}

TEST_F(RendererTest, GltfExportWritesTheSceneOrNamesThePath)
{
    vlr::Renderer& renderer = makeRenderer();
    vlr::DataScene scene;
    vlr::DataShape& mesh = scene.shapes[L"part__0"];
    mesh.vertecies = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    mesh.indices = {0, 1, 2};
    renderer.update(scene);

    const test_support::TemporaryDirectory directory;
    // A non-ASCII name checks the wide-to-UTF-8 path conversion. Existence is checked through
    // u8path of the same UTF-8 text.
    const std::wstring path = directory.path().wstring() + L"/sc\u00e8ne \u0416.gltf";
    vlrTestClearCallLog();
    renderer.exportGltf(path);
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::u8path(vlr::toUtf8(path))));
    ASSERT_EQ(vlrTestCallCount(), 1u);
    EXPECT_EQ(callName(sdkCalls()[0]), "vlrExportToGLTF");

    // The failing export must throw a plain std::runtime_error that names the path in UTF-8. The
    // status text goes only to the error record.
    vlrTestInjectFailure("vlrExportToGLTF", 1, -19, 1);
    try {
        renderer.exportGltf(L"/tmp/\u0416.gltf");
        FAIL() << "no exception";
    } catch (const vlr::Error&) {
        FAIL() << "the export has an error of its own";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Can't export to GLTF scene \"/tmp/\xD0\x96.gltf\"");
    }
    EXPECT_EQ(m_log.messages(vlrtest::Severity::error),
              std::vector<std::string>{"The glTF scene \"/tmp/\xD0\x96.gltf\" was not written: I/O error"});
}

}  // namespace
