/*
 * Tests how the renderer syncs its scene: each test builds a vlr::DataScene in memory, passes it
 * to Renderer::update through the SceneSyncTest fixture, and then checks three things. These are
 * the SDK calls recorded by the test support layer, the log records captured in m_log, and the
 * counts of live SDK objects. The fixture clears the call log and m_log before each update, so
 * every assertion sees only what that one update did. Helpers build a triangle, a textured scene,
 * a PNG header and a small PNG file, and halfBrightness renders a few passes to compare the two
 * halves of the picture. Many tests run the same update twice to show which work happens once and
 * which is sent again.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <boost/log/core.hpp>
#include <boost/log/expressions.hpp>
#include <boost/log/sinks/sync_frontend.hpp>
#include <boost/log/sinks/text_file_backend.hpp>
#include <boost/log/trivial.hpp>
#include <boost/make_shared.hpp>

#include "RendererTestSupport.h"
#include "tests/support/SdkCallLog.h"
#include "tests/support/TemporaryDirectory.h"
#include "vlr/Context.h"
#include "vlr/DataScene.h"
#include "vlr/Error.h"
#include "vlr/FrameBuffer.h"

namespace {

using test_support::callArguments;
using test_support::callName;
using test_support::countSdkCalls;
using test_support::sdkCallNames;
using test_support::sdkCalls;
using vlrtest::Severity;

// Returns a one-triangle mesh shifted along x by offset. For example, offset 5 gives x positions
// 5, 6 and 5, so a new offset is a change of geometry while normals, uvs and indices stay equal.
vlr::DataShape triangle(float offset = 0.0f)
{
    vlr::DataShape mesh;
    mesh.vertecies = {{offset, 0, 0}, {offset + 1, 0, 0}, {offset, 1, 0}};
    mesh.normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    mesh.uvs = {{0, 0}, {1, 0}, {0, 1}};
    mesh.indices = {0, 1, 2};
    return mesh;
}

// A mesh with a textured uber material, its model entry and a point light.
vlr::DataScene texturedScene()
{
    vlr::DataScene scene;
    scene.shapes[L"bracket"];  // the model: no geometry of its own
    // The reference binds to the stored copy, so the next two lines edit the entry in the scene;
    // parentName ties this part to the "bracket" model entry.
    vlr::DataShape& mesh = scene.shapes[L"bracket__0"] = triangle();
    mesh.materialName = L"steel";
    mesh.parentName = L"bracket";

    vlr::DataImage& image = scene.images[L"checker"];
    // Two by two pixels with four components each gives 16 bytes, all set to 200.
    image.pixels.assign(2 * 2 * 4, 200);
    image.width = 2;
    image.height = 2;

    vlr::DataMaterialNode& node = scene.materialNodes[L"steel_texture"];
    // Type 14 with an image under the "data" link is the same node shape that
    // convertTextureOverrides builds.
    node.type = 14;
    node.name = L"steel_texture";
    node.imageLinks[L"data"] = L"checker";

    vlr::DataMaterialx& material = scene.materialxNodes[L"steel"];
    material.type = 1;
    // The double4 value and the uint value lead to the single vlrxMaterialSetParameterF and
    // vlrxMaterialSetParameterU calls that the second update expects.
    material.double4Values[0x100] = {0.1, 0.2, 0.3, 1.0};
    material.uintValues[0x109] = 1;
    // This connection is the one vlrxMaterialSetParameterN the first update expects; it needs the
    // node above to exist in the core.
    material.connectionNodes[0x103] = L"steel_texture";

    // A default point light is enough for one vlrContextCreatePointLight and one
    // vlrSceneAttachLight.
    scene.lightsPoint[L"lamp"];
    return scene;
}

class SceneSyncTest : public vlrtest::RendererTest {
protected:
    // The base SetUp runs before makeRenderer, so every test starts with m_renderer ready and
    // nothing yet sent.
    void SetUp() override
    {
        RendererTest::SetUp();
        makeRenderer();
    }

    // Runs one update with an empty call log and records.
    void update(const vlr::DataScene& scene)
    {
        vlrTestClearCallLog();
        m_log.clear();
        // Because both clears come first, a count such as countSdkCalls(...) == 1 means one call
        // in this update, not one since the test began.
        m_renderer->update(scene);
    }
};

// Even with nothing in it, an update sets the camera and the scene once, creates no objects, and
// logs every traversal at trace level.
TEST_F(SceneSyncTest, EmptySceneSetsCameraAndSceneOnly)
{
    update(vlr::DataScene());
    EXPECT_TRUE(test_support::sdkCreationCalls().empty());
    EXPECT_EQ(countSdkCalls("vlrSceneSetCamera"), 1u);
    EXPECT_EQ(countSdkCalls("vlrContextSetScene"), 1u);
    EXPECT_EQ(countSdkCalls("vlrxMaterialCommit"), 0u);
    EXPECT_EQ(countSdkCalls("vlrSceneAttachLight"), 0u);
    // The whole vector is compared, so adding, removing or reordering a traversal in the renderer
    // means changing this list.
    const std::vector<std::string> traversals = {
        "Renderer::traversalShapes()",
        "Renderer::updateCamera()",
        "Renderer::traversalImages()",
        "Renderer::traversalMaterialNodes()",
        "Renderer::traversalMaterialLinksAndImages()",
        "Renderer::traversalMaterialxNodes()",
        "Renderer::traversalMaterialxConnections()",
        "Renderer::traversalShapeMaterialLinks()",
        "Renderer::traversalLightsPoint()",
        "Renderer::traversalLightsDirectional()",
        "Renderer::traversalLightsSpot()",
        "Renderer::traversalLightsEnvironment()",
        "Renderer::traversalLightsSky()",
    };
    EXPECT_EQ(m_log.messages(Severity::trace), traversals);
}

TEST_F(SceneSyncTest, FirstUpdateMakesWhatIsMissingSecondOnlyResends)
{
    const vlr::DataScene scene = texturedScene();
    update(scene);
    // Creation order follows the traversal order: mesh, image, material node, uber material, then
    // point light.
    const std::vector<std::string> made = {
        "vlrContextCreateMesh", "vlrContextCreateImage",      "vlrMaterialSystemCreateNode",
        "vlrxCreateMaterial",   "vlrContextCreatePointLight",
    };
    std::vector<std::string> madeNames;
    for (const auto& call : test_support::sdkCreationCalls()) madeNames.push_back(callName(call));
    EXPECT_EQ(madeNames, made);
    EXPECT_EQ(countSdkCalls("vlrSceneAttachShape"), 1u);
    EXPECT_EQ(countSdkCalls("vlrMaterialNodeSetInputImageData"), 1u);
    EXPECT_EQ(countSdkCalls("vlrxMaterialSetParameterN"), 1u);
    EXPECT_EQ(countSdkCalls("vlrxShapeAttachMaterial"), 1u);
    EXPECT_EQ(countSdkCalls("vlrxMaterialCommit"), 1u);
    EXPECT_EQ(countSdkCalls("vlrSceneAttachLight"), 1u);
    // The model entry has no geometry.
    EXPECT_EQ(m_log.count(Severity::debug, "Shape \"bracket\" doesn't have payload (vertices). Ignore shape"),
              1u);

    // Taken after the first update so that the second, which should create and delete nothing,
    // must leave it unchanged.
    const std::size_t live = vlrTestLiveObjectCount();
    update(scene);
    EXPECT_TRUE(test_support::sdkCreationCalls().empty());
    EXPECT_EQ(vlrTestLiveObjectCount(), live);
    EXPECT_EQ(countSdkCalls("vlrSceneAttachShape"), 0u);
    EXPECT_EQ(countSdkCalls("vlrSceneAttachLight"), 0u);
    EXPECT_EQ(countSdkCalls("vlrObjectDelete"), 0u);
    // Values, links and the commit go out again.
    EXPECT_EQ(countSdkCalls("vlrxMaterialSetParameterF"), 1u);
    EXPECT_EQ(countSdkCalls("vlrxMaterialSetParameterU"), 1u);
    EXPECT_EQ(countSdkCalls("vlrxMaterialSetParameterN"), 1u);
    EXPECT_EQ(countSdkCalls("vlrxShapeAttachMaterial"), 1u);
    EXPECT_EQ(countSdkCalls("vlrxMaterialCommit"), 1u);
    EXPECT_EQ(countSdkCalls("vlrShapeSetTransform"), 1u);
    EXPECT_EQ(countSdkCalls("vlrPointLightSetRadiantPower3f"), 1u);
    // The model entry is reported again at each update, not only the first time.
    EXPECT_EQ(m_log.count(Severity::debug, "Shape \"bracket\" doesn't have payload (vertices). Ignore shape"),
              1u);
}

TEST_F(SceneSyncTest, EditedGeometryRebuildsTheMeshOtherEditsReuseIt)
{
    vlr::DataScene scene = texturedScene();
    update(scene);
    // The mesh's handle, as the log shows it.
    const std::string first = callArguments(test_support::sdkCallsNamed({"vlrShapeSetTransform"})[0])[0];
    const std::size_t live = vlrTestLiveObjectCount();

    // Transform and visibility go through the existing mesh.
    scene.shapes[L"bracket__0"].transform(0, 3) = 2.0f;
    scene.shapes[L"bracket__0"].visible = false;
    update(scene);
    EXPECT_EQ(countSdkCalls("vlrContextCreateMesh"), 0u);
    const auto transforms = test_support::sdkCallsNamed({"vlrShapeSetTransform"});
    ASSERT_EQ(transforms.size(), 1u);
    // The same handle shows the edit went through the existing mesh instead of a rebuilt one.
    EXPECT_EQ(callArguments(transforms[0])[0], first);
    // A visibility of false reaches the SDK as argument 0 on that same handle.
    EXPECT_EQ(test_support::sdkCallsNamed({"vlrShapeSetVisibility"}),
              std::vector<std::string>{"vlrShapeSetVisibility(" + first + ", 0)"});

    // New vertices: a new mesh takes the old one's place.
    scene.shapes[L"bracket__0"] = triangle(5.0f);
    // Assigning a new DataShape replaces every field, so the material name has to be set again;
    // parentName is left empty.
    scene.shapes[L"bracket__0"].materialName = L"steel";
    update(scene);
    ASSERT_EQ(countSdkCalls("vlrContextCreateMesh"), 1u);
    // The live count is unchanged because one mesh was created and one deleted.
    EXPECT_EQ(vlrTestLiveObjectCount(), live);
    const auto names = sdkCallNames();
    const auto calls = sdkCalls();
    // Returns the index of an exact call string, or calls.size() when it is absent, which the
    // ASSERT_LT below rules out.
    const auto at = [&](const std::string& call) {
        return std::find(calls.begin(), calls.end(), call) - calls.begin();
    };
    // The new mesh is in the scene before the old one is deleted, which
    // takes it out of the scene.
    const auto deleted = at("vlrObjectDelete(" + first + ")");
    // This is the index of the first attach by name, since the new handle is not known in advance.
    const auto attached = std::find(names.begin(), names.end(), "vlrSceneAttachShape") - names.begin();
    ASSERT_LT(deleted, static_cast<long>(calls.size()));
    EXPECT_LT(attached, deleted);
    // The new mesh has its material, and later updates keep it.
    EXPECT_GE(countSdkCalls("vlrxShapeAttachMaterial"), 1u);
    // A further update with the same geometry must not rebuild, so the rebuilt mesh's data is what
    // later updates compare against.
    update(scene);
    EXPECT_EQ(countSdkCalls("vlrContextCreateMesh"), 0u);

    // Indices alone count as geometry too.
    scene.shapes[L"bracket__0"].indices = {0, 2, 1};
    update(scene);
    // Swapping two indices with the positions unchanged is enough to force exactly one new mesh.
    EXPECT_EQ(countSdkCalls("vlrContextCreateMesh"), 1u);
}

// An entry with no positions is skipped at every update: a debug record from shape traversal and a
// warning from material linking, each once per update.
TEST_F(SceneSyncTest, EntriesWithoutPositionsNeverBecomeMeshes)
{
    vlr::DataScene scene;
    vlr::DataShape& empty = scene.shapes[L"hollow"];
    empty.materialName = L"steel";
    // The material exists, so the warning can only come from the missing shape.
    scene.materialxNodes[L"steel"].type = 1;
    for (int i = 0; i < 2; ++i) {
        update(scene);
        EXPECT_EQ(countSdkCalls("vlrContextCreateMesh"), 0u);
        EXPECT_EQ(
            m_log.count(Severity::debug, "Shape \"hollow\" doesn't have payload (vertices). Ignore shape"),
            1u);
        EXPECT_EQ(m_log.count(Severity::warning,
                              "Shape \"hollow\" not found in core. See shape "
                              "traversal for more information"),
                  1u);
    }
}

// Seven indices form two whole triangles, (0,1,2) and (2,1,3), plus a leftover 0 that is dropped:
// 7 / 3 rounded down gives 2 faces.
TEST_F(SceneSyncTest, TrailingIndicesAreLeftOut)
{
    vlr::DataScene scene;
    vlr::DataShape& mesh = scene.shapes[L"strip"];
    mesh.vertecies = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    mesh.indices = {0, 1, 2, 2, 1, 3, 0};
    update(scene);
    const auto meshes = test_support::sdkCallsNamed({"vlrContextCreateMesh"});
    ASSERT_EQ(meshes.size(), 1u);
    const auto arguments = callArguments(meshes[0]);
    // In the recorded call, argument 2 is the position count, argument 3 the byte stride of three
    // 4-byte floats, and argument 17 the face count.
    ASSERT_EQ(arguments.size(), 19u);
    EXPECT_EQ(arguments[2], "4");   // positions
    EXPECT_EQ(arguments[3], "12");  // position stride
    EXPECT_EQ(arguments[17], "2");  // faces
}

TEST_F(SceneSyncTest, MissingLinksAreSkippedAndTheRenderGoesOn)
{
    vlr::DataScene scene;
    scene.shapes[L"lonely__0"] = triangle();
    scene.shapes[L"lonely__0"].materialName = L"nowhere";
    scene.shapes[L"plain__0"] = triangle(2.0f);
    vlr::DataMaterialNode& node = scene.materialNodes[L"texture"];
    node.type = 14;
    node.imageLinks[L"data"] = L"no image";
    node.nodeLinks[L"uv"] = L"no node";
    vlr::DataMaterialx& material = scene.materialxNodes[L"layered"];
    // Both link maps point at names that exist nowhere in the scene.
    material.connectionNodes[0x100] = L"no node";
    material.connectionNodexes[0x12E] = L"no material";

    update(scene);
    EXPECT_EQ(countSdkCalls("vlrMaterialNodeSetInputImageData"), 0u);
    EXPECT_EQ(countSdkCalls("vlrMaterialNodeSetInputN"), 0u);
    EXPECT_EQ(countSdkCalls("vlrxMaterialSetParameterN"), 0u);
    EXPECT_EQ(countSdkCalls("vlrxMaterialSetParameterUber"), 0u);
    // Only the shape with an unknown material gives a warning; the dangling node and material
    // links are skipped with no warning.
    EXPECT_EQ(
        m_log.messages(Severity::warning),
        std::vector<std::string>{"Didn't found material for shape \"lonely__0\". Material not in core"});
    // A shape with no material name is not an error and is only logged at debug level.
    EXPECT_EQ(m_log.count(Severity::debug, "Shape \"plain__0\" doesn't have material. Ignore"), 1u);
    // Two renders show the partly linked scene is still usable.
    EXPECT_NO_THROW(m_renderer->render());
    EXPECT_NO_THROW(m_renderer->render());
}

// When a name is in both maps, the shape gets the material node through vlrShapeSetMaterial and no
// uber material is attached.
TEST_F(SceneSyncTest, MaterialNodeWinsOverUberMaterialOfTheSameName)
{
    vlr::DataScene scene;
    scene.shapes[L"part__0"] = triangle();
    scene.shapes[L"part__0"].materialName = L"twin";
    scene.materialNodes[L"twin"].type = 14;
    scene.materialxNodes[L"twin"].type = 1;
    update(scene);
    EXPECT_EQ(countSdkCalls("vlrShapeSetMaterial"), 1u);
    EXPECT_EQ(countSdkCalls("vlrxShapeAttachMaterial"), 0u);
}

// The image cannot be read, so each update warns again and never binds image data to the node.
TEST_F(SceneSyncTest, UnreadableImageIsLoggedAtEveryUpdate)
{
    vlr::DataScene scene;
    scene.images[L"/no/such/texture.png"].path = L"/no/such/texture.png";
    vlr::DataMaterialNode& node = scene.materialNodes[L"texture"];
    node.type = 14;
    node.imageLinks[L"data"] = L"/no/such/texture.png";
    for (int i = 0; i < 2; ++i) {
        update(scene);
        const auto warnings = m_log.messages(Severity::warning);
        ASSERT_EQ(warnings.size(), 1u);
        // rfind with position 0 is a prefix check; the loader's error text in the middle is left
        // unchecked.
        EXPECT_EQ(warnings[0].rfind("Image \"/no/such/texture.png\" didn't loaded. Error \"", 0), 0u)
            << warnings[0];
        EXPECT_NE(warnings[0].find("\". Image ingored"), std::string::npos) << warnings[0];
        EXPECT_EQ(countSdkCalls("vlrMaterialNodeSetInputImageData"), 0u);
    }
}

// The header of a PNG image of the given size, without any pixels.
std::string pngHeader(std::uint32_t width, std::uint32_t height)
{
    // The length is given explicitly so the embedded zero bytes stay in the string instead of
    // ending it.
    std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    // Width and then height are written most significant byte first; for example 9000 = 0x2328
    // gives the bytes 00 00 23 28.
    for (const std::uint32_t side : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back(static_cast<char>((side >> shift) & 0xFF));
    bytes.append("\x08\x02\0\0\0\0\0\0\0", 9);  // 8-bit RGB, then a CRC nobody checks
    return bytes;
}

// A texture file chosen by a user that the renderer cannot use is named in
// an error record with the reason, once while the reason stays the same.
TEST_F(SceneSyncTest, AnUnusableTextureFileIsReportedWithItsPathAndReason)
{
    const test_support::TemporaryDirectory directory;
    const auto write = [&](const char* name, const std::string& bytes) {
        const auto path = directory / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    };
    // A named pipe with a .png name, so the renderer must reject it by its file type, not its
    // extension.
    const auto pipe = directory / "pipe.png";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::filesystem::create_directory(directory / "folder.png");
    // Each path pairs with the reason text expected right after "is left out: ".
    const std::pair<std::filesystem::path, std::string> cases[] = {
        {directory / "missing.png", "no such file"},
        {pipe, "a named pipe"},
        {directory / "folder.png", "a folder"},
        {write("text.png", "not an image at all"), "not an image the renderer can decode"},
        {write("huge.png", pngHeader(9000, 9000)), "too large for the renderer"},
    };
    for (const auto& [path, reason] : cases) {
        SCOPED_TRACE(path.string());
        vlr::DataScene scene;
        scene.images[path.wstring()].path = path.wstring();
        // The second identical update must log no error: a reason is reported once while it stays
        // the same.
        for (int i = 0; i < 2; ++i) {
            update(scene);
            const auto errors = m_log.messages(Severity::error);
            if (i == 1) {
                EXPECT_TRUE(errors.empty()) << "reported again: " << ::testing::PrintToString(errors);
                continue;
            }
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_EQ(
                errors[0].rfind("Texture image file \"" + path.string() + "\" is left out: " + reason, 0), 0u)
                << errors[0];
        }
    }
}

// The add-in's log file as the add-in sets it up (errors only, opened by the
// first error), but in a place where it cannot be opened: a folder.
class UnopenableLogFile {
public:
    // A folder named Log.txt takes the file's place, so the text file backend cannot open it when
    // the first error record arrives.
    explicit UnopenableLogFile(const std::filesystem::path& folder)
    {
        namespace sinks = boost::log::sinks;
        namespace keywords = boost::log::keywords;
        std::filesystem::create_directory(folder / "Log.txt");
        m_sink = boost::make_shared<FileSink>(boost::make_shared<sinks::text_file_backend>(
            keywords::file_name = (folder / "Log.txt").string()));
        // Only records of error severity or higher reach this sink, so the file is first opened by
        // an error.
        m_sink->set_filter(boost::log::trivial::severity >= boost::log::trivial::error);
        // Added to the global core, so the renderer's records reach this sink during the test.
        boost::log::core::get()->add_sink(m_sink);
    }
    // The sink is removed again so later tests do not log into it; copying is deleted so no second
    // object removes the same sink.
    ~UnopenableLogFile() { boost::log::core::get()->remove_sink(m_sink); }
    UnopenableLogFile(const UnopenableLogFile&) = delete;
    UnopenableLogFile& operator=(const UnopenableLogFile&) = delete;

private:
    using FileSink = boost::log::sinks::synchronous_sink<boost::log::sinks::text_file_backend>;
    boost::shared_ptr<FileSink> m_sink;
};

// The error record of a texture that cannot be loaded is the first to open
// the log file; that the file cannot be opened never stops the update.
TEST_F(SceneSyncTest, ALogFileThatCannotBeOpenedNeverStopsAnUpdate)
{
    const test_support::TemporaryDirectory directory;
    const UnopenableLogFile logFile(directory.path());
    vlr::DataScene scene;
    const std::wstring texture = (directory / "missing.png").wstring();
    scene.images[texture].path = texture;
    vlr::DataMaterialNode& node = scene.materialNodes[L"texture"];
    node.type = 14;
    node.imageLinks[L"data"] = texture;
    scene.lightsPoint[L"lamp"];

    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i == 0 ? "first update" : "second update");
        EXPECT_NO_THROW(update(scene));
        // The node and the light are still synced even though the image failed and the log file
        // could not be opened.
        EXPECT_EQ(m_renderer->core().materialNodes.count(L"texture"), 1u);
        EXPECT_EQ(m_renderer->core().lightsPoint.count(L"lamp"), 1u);
        EXPECT_EQ(countSdkCalls("vlrPointLightSetRadiantPower3f"), 1u);
        // The missing texture never enters the core's image map.
        EXPECT_EQ(m_renderer->core().images.count(texture), 0u);
    }
}

TEST_F(SceneSyncTest, FailureMidUpdateStopsItAndTheNextUpdateCatchesUp)
{
    vlr::DataScene scene = texturedScene();
    // Makes the SDK's node creation fail, so the update throws partway through.
    vlrTestInjectFailure("vlrMaterialSystemCreateNode", 1, -2, 1);
    // The throw stops the update, so no step after node creation runs: no uber material, no
    // attach, no light.
    EXPECT_THROW(update(scene), vlr::Error);
    EXPECT_EQ(countSdkCalls("vlrxCreateMaterial"), 0u);
    EXPECT_EQ(countSdkCalls("vlrxShapeAttachMaterial"), 0u);
    EXPECT_EQ(countSdkCalls("vlrContextCreatePointLight"), 0u);

    update(scene);
    // The mesh made before the failure is kept, and the next update only creates what is still
    // missing.
    EXPECT_EQ(countSdkCalls("vlrContextCreateMesh"), 0u);  // made by the failed update
    EXPECT_EQ(countSdkCalls("vlrMaterialSystemCreateNode"), 1u);
    EXPECT_EQ(countSdkCalls("vlrxCreateMaterial"), 1u);
    EXPECT_EQ(countSdkCalls("vlrContextCreatePointLight"), 1u);
}

// Removing entries from the DataScene deletes nothing: the SDK objects stay alive and in the
// scene.
TEST_F(SceneSyncTest, RemovedEntriesStayInTheScene)
{
    vlr::DataScene scene = texturedScene();
    update(scene);
    const std::size_t live = vlrTestLiveObjectCount();
    scene.lightsPoint.clear();
    scene.shapes.erase(L"bracket__0");
    update(scene);
    EXPECT_EQ(vlrTestLiveObjectCount(), live);
    EXPECT_EQ(countSdkCalls("vlrObjectDelete"), 0u);
}

// A small PNG written through the SDK itself.
std::filesystem::path writePng(const std::filesystem::path& path)
{
    // The PNG comes from the SDK's own frame buffer, so it is a format the SDK can read back.
    vlr::Plugin plugin("Corvo64.dll");
    vlr::Context context(plugin, "", 16);
    vlr::FrameBuffer frameBuffer(context, 4, 2, 4, 3);
    frameBuffer.saveToFile(path.wstring());
    return path;
}

// One image path used by an image entry and two environment lights is loaded once and set on both
// lights.
TEST_F(SceneSyncTest, OneImageServesEveryUserOfItsPath)
{
    const test_support::TemporaryDirectory directory;
    const auto png = writePng(directory / "scenesync-sky.png");
    const std::wstring path = png.wstring();
    vlr::DataScene scene;
    scene.images[path].path = path;
    scene.lightsEnvironment[L"dome"].imagePath = path;
    scene.lightsEnvironment[L"backdrop"].imagePath = path;
    update(scene);
    EXPECT_EQ(countSdkCalls("vlrContextCreateImageFromFile"), 1u);
    EXPECT_EQ(countSdkCalls("vlrContextCreateEnvironmentLight"), 2u);
    EXPECT_EQ(countSdkCalls("vlrEnvironmentLightSetImage"), 2u);

    // An environment image alone is loaded once and kept.
    scene.images.clear();
    scene.lightsEnvironment[L"dome"].imagePath = path + L".copy";
    // The copy gives a new path with the same content; only the second update's calls are counted,
    // so loading the copy in the first is allowed.
    std::filesystem::copy_file(png, path + L".copy", std::filesystem::copy_options::overwrite_existing);
    update(scene);
    update(scene);
    EXPECT_EQ(countSdkCalls("vlrContextCreateImageFromFile"), 0u);
}

// An environment light whose image is missing gives one warning per update and is skipped, but it
// does not stop the lights that follow it.
TEST_F(SceneSyncTest, EnvironmentLightWithoutImageIsSkippedNotFatal)
{
    vlr::DataScene scene;
    scene.lightsEnvironment[L"dome"].imagePath = L"/no/such/sky.hdr";
    scene.lightsSky[L"sun"];
    for (int i = 0; i < 2; ++i) {
        EXPECT_NO_THROW(update(scene));
        EXPECT_EQ(countSdkCalls("vlrContextCreateEnvironmentLight"), 0u);
        const auto warnings = m_log.messages(Severity::warning);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(warnings[0].rfind("Environment light \"dome\" image \"/no/such/sky.hdr\"", 0), 0u)
            << warnings[0];
        // The lights after it are still sent.
        EXPECT_EQ(countSdkCalls("vlrSkyLightSetScale"), 1u);
    }
}

}  // namespace

namespace {

// Brightness of the left and right halves of the output after a few passes.
std::pair<double, double> halfBrightness(vlr::Renderer& renderer)
{
    // Clearing first keeps earlier pictures out of the four accumulated passes, and
    // updateFrameBuffer fills m_outputFrameBuffer before it is read.
    renderer.clearFrameBuffers();
    for (int pass = 0; pass < 4; ++pass) renderer.render();
    renderer.updateFrameBuffer();
    const vlr::FrameBufferSysmem& output = renderer.m_outputFrameBuffer;
    // Each pixel is read as four floats; only the first three are summed.
    const auto* rgba = reinterpret_cast<const float*>(output.buffer().data());
    double left = 0.0;
    double right = 0.0;
    for (std::uint32_t y = 0; y < output.height(); ++y)
        for (std::uint32_t x = 0; x < output.width(); ++x) {
            const float* pixel = rgba + 4 * (y * output.width() + x);
            (x < output.width() / 2 ? left : right) += pixel[0] + pixel[1] + pixel[2];
        }
    return {left, right};
}

TEST_F(SceneSyncTest, RebuiltMeshReplacesTheOldOneInThePicture)
{
    vlr::DataScene scene;
    scene.scale = 1.0;
    scene.camera.eye = {0, 0, 6};
    scene.camera.up = {0, 1, 0};
    vlr::DataShape& mesh = scene.shapes[L"part__0"];
    // The triangle spans x from -3 to -0.5, left of the camera's x of 0, so only the left half
    // should be lit.
    mesh.vertecies = {{-3, -2, 0}, {-0.5f, -2, 0}, {-1.75f, 2, 0}};
    mesh.normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    mesh.indices = {0, 1, 2};
    scene.lightsPoint[L"lamp"].transform(2, 3) = 6.0f;
    scene.lightsPoint[L"lamp"].radiantPower = {200, 200, 200};
    update(scene);
    const auto [leftBefore, rightBefore] = halfBrightness(*m_renderer);
    ASSERT_GT(leftBefore, 0.0);
    EXPECT_EQ(rightBefore, 0.0);

    // Adding 3.5 moves it to x from 0.5 to 3; if the old mesh were left behind, the left half
    // would stay lit.
    for (vlr::Float3& vertex : mesh.vertecies) vertex[0] += 3.5f;
    update(scene);
    const auto [leftAfter, rightAfter] = halfBrightness(*m_renderer);
    EXPECT_EQ(leftAfter, 0.0);
    EXPECT_GT(rightAfter, 0.0);
}

TEST_F(SceneSyncTest, EditedGeometryLeavesNoOldMeshAlive)
{
    // A strip of 200 triangles, one of whose vertices moves at every edit.
    vlr::DataScene scene;
    vlr::DataShape& mesh = scene.shapes[L"part__0"];
    // The x of vertex i is 0.01 × (i / 2) and its y alternates 0 and 1 with i % 2, giving 202
    // vertices along a strip.
    for (int i = 0; i < 202; ++i) {
        mesh.vertecies.push_back({0.01f * static_cast<float>(i / 2), static_cast<float>(i % 2), 0});
        mesh.normals.push_back({0, 0, 1});
        mesh.uvs.push_back({0, 0});
    }
    // Triangle t uses t, t+1 and t+2, so t = 199 ends at vertex 201.
    for (int t = 0; t < 200; ++t) mesh.indices.insert(mesh.indices.end(), {t, t + 1, t + 2});
    const std::size_t meshesBefore = vlrTestLiveMeshCount();
    update(scene);
    m_renderer->render();
    // Measured after a render so that any geometry built at render time counts toward one mesh.
    const std::size_t oneMesh = vlrTestLiveGeometryBytes();
    ASSERT_EQ(vlrTestLiveMeshCount(), meshesBefore + 1);

    for (int edit = 0; edit < 20; ++edit) {
        // Changing vertex 0's z on each edit forces one rebuild per update, 20 in total.
        mesh.vertecies[0][2] = 0.001f * static_cast<float>(edit + 1);
        update(scene);
        ASSERT_EQ(countSdkCalls("vlrContextCreateMesh"), 1u);
        m_renderer->render();
    }
    EXPECT_EQ(vlrTestLiveMeshCount(), meshesBefore + 1) << "the replaced meshes are gone";
    // Equal live bytes after 20 rebuilds show each replaced mesh's geometry was freed, not just
    // its handle.
    EXPECT_EQ(vlrTestLiveGeometryBytes(), oneMesh);
}

}  // namespace
