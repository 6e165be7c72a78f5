// End to end: glTF extensions and features vlr_host does not carry. A file
// that requires one is refused, naming it; one that only uses it renders
// with a warning naming the feature and how many surfaces lose it; GPU
// instances become components of their own.
#include <gtest/gtest.h>

#include <fstream>

#include "HostTestSupport.h"

namespace host_test {
namespace {

// Each case writes one model.gltf into a fresh folder, runs vlr_host on it, and checks three
// things: the exit code, a piece of stderr, and whether out.png was written. Most models start
// from TwoParts, a lit and framed quad shared by two nodes, and change one thing through the
// GltfBuilder it holds. The cases about a malformed extensionsRequired write raw JSON instead, so
// the file holds nothing but that list. Expected texts that end in a newline pin the end of the
// warning line. The surface counts in them follow the nodes that use a mesh, not the number of
// meshes.
void writeText(const std::filesystem::path& path, const std::string& text)
{
    // Binary mode keeps the text byte for byte. The file closes when the temporary stream is
    // destroyed at the end of this statement, before any host is started.
    std::ofstream(path, std::ios::binary) << text;
}

// One triangle: positions and indices in a data URI; the mesh and the rest
// of the file follow.
const std::string kTriangleBuffer =
    R"("buffers": [{"byteLength": 48, "uri": "data:application/octet-stream;base64,)"
    R"(AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAAAAAAAAEAAAACAAAA"}],)";

tinygltf::Value object(std::initializer_list<std::pair<const std::string, tinygltf::Value>> members)
{
    // Builds a JSON object value from key and value pairs, so nested extension objects can be
    // written inline, as in addInstances.
    return tinygltf::Value(tinygltf::Value::Object(members));
}

void require(GltfBuilder& builder, const std::vector<std::string>& names)
{
    // Each name goes into both lists, because glTF wants every required extension to be listed as
    // used as well.
    for (const std::string& name : names) {
        builder.model().extensionsUsed.push_back(name);
        builder.model().extensionsRequired.push_back(name);
    }
}

// A model whose required extensions are the JSON given.
void requiring(const std::filesystem::path& dir, const std::string& list)
{
    // The list text is spliced in verbatim, so a string, an object, null or a mixed array reaches
    // the host exactly as written. The file has no scenes, meshes or buffers beside it.
    writeText(dir / "model.gltf", R"({"asset": {"version": "2.0"}, "extensionsRequired": )" + list + "}");
}

// A white quad used by two parts, seen by a camera and lit.
struct TwoParts {
    // Declared first because members are initialised in declaration order: builder must exist
    // before material calls it, and material's index must exist before mesh uses it.
    GltfBuilder builder;
    int material = builder.material("white", {0.9, 0.9, 0.9});
    // A 0.4-wide quad. Both nodes below share this one mesh, which is why warnings about its mesh
    // or material count 2 surfaces.
    int mesh = builder.quadMesh("quad", 0.4, material);

    TwoParts()
    {
        // At x = -0.3 and 0.3 the two quads, each 0.4 wide, span -0.5 to -0.1 and 0.1 to 0.5,
        // leaving a 0.2 gap between them.
        builder.node("left", -1, mesh, {-0.3, 0.0, 0.0});
        builder.node("right", -1, mesh, {0.3, 0.0, 0.0});
        // The camera node sits at z = 2 with no rotation, so it looks down -Z at the quads on z =
        // 0. The light sits at the same point and is aimed at the origin.
        builder.camera({0.0, 0.0, 2.0}, 40.0);
        builder.light("directional", {0.0, 0.0, 2.0}, {0.0, 0.0, 0.0}, 2000.0);
    }
};

// Instances of the quad under one node, at x = -0.5, 0, 0.5, ...
void addInstances(GltfBuilder& builder, int mesh, int count)
{
    std::vector<float> translations;
    // Element i sits at x = 0.5·i - 0.5. Three instances give -0.5, 0 and 0.5; one instance gives
    // -0.5 alone.
    for (int i = 0; i < count; ++i) translations.insert(translations.end(), {0.5f * i - 0.5f, 0.0f, 0.0f});
    // The node carries the mesh at the origin. The extension's TRANSLATION accessor, added last to
    // the model's accessors, then places each instance.
    const int node = builder.node("instanced", -1, mesh);
    builder.model().nodes[node].extensions["EXT_mesh_gpu_instancing"] =
        object({{"attributes", object({{"TRANSLATION", tinygltf::Value(builder.floatAccessor(
                                                           translations, TINYGLTF_TYPE_VEC3))}})}});
    // This only marks the extension as used. GpuInstancesRequired adds the required entry itself.
    builder.model().extensionsUsed.push_back("EXT_mesh_gpu_instancing");
}

// One parameter of the suite. name becomes the test name, write builds the model, and exitCode and
// message are what the host must return and print.
struct ExtensionCase {
    const char* name;
    // Writes model.gltf into the folder.
    void (*write)(const std::filesystem::path& dir);
    int exitCode;
    const char* message;  // on stderr
};

// Lets gtest print a case by its name in failure output rather than as raw bytes.
std::ostream& operator<<(std::ostream& out, const ExtensionCase& c)
{
    return out << c.name;
}

class ExtensionTest : public ::testing::TestWithParam<ExtensionCase> {};

TEST_P(ExtensionTest, IsRefusedWarnedOrCarriedOver)
{
    const ExtensionCase& c = GetParam();
    TemporaryDirectory dir;
    // The model is written into the temporary folder, which is also the host's working directory,
    // so the relative names model.gltf and out.png resolve there.
    c.write(dir.path());
    // Two iterations at 64x48 keep each render short. The profile folder is kept inside the
    // temporary folder, so a run leaves nothing outside it.
    const RunResult run = runHost({"--profile", (dir / "profile").string(), "--size", "64x48", "--iterations",
                                   "2", "--timeout", "60", "model.gltf", "out.png"},
                                  dir.path());
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    // A substring check, so the message may be only part of the line, as in TextureAlphaBlend.
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    // out.png must exist exactly when the run succeeded, so a refused file must leave no image
    // behind.
    EXPECT_EQ(std::filesystem::exists(dir / "out.png"), c.exitCode == 0);
}

// The last argument turns each case's name into the test's name, so names must stay letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExtensionTest,
    ::testing::Values(
        // Compressed geometry: the accessors have no data of their own.
        ExtensionCase{"DracoRequired",
                      [](const std::filesystem::path& dir) {
                          // Neither accessor has a bufferView of its own. The only view, view 0
                          // over the 48-byte kTriangleBuffer, is reached through the extension on
                          // the primitive.
                          writeText(dir / "model.gltf",
                                    R"({"asset": {"version": "2.0"},
                          "extensionsUsed": ["KHR_draco_mesh_compression"],
                          "extensionsRequired": ["KHR_draco_mesh_compression"],
                          "scenes": [{"nodes": [0]}], "nodes": [{"mesh": 0}], )" +
                                        kTriangleBuffer + R"(
                          "bufferViews": [{"buffer": 0, "byteLength": 48}],
                          "accessors": [{"componentType": 5126, "count": 3, "type": "VEC3"},
                                        {"componentType": 5125, "count": 3, "type": "SCALAR"}],
                          "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "indices": 1,
                              "extensions": {"KHR_draco_mesh_compression": {"bufferView": 0, "attributes": {"POSITION": 0}}}}]}]})");
                      },
                      1, "it requires extension KHR_draco_mesh_compression, which vlr_host does not read"},
        // The buffer's data are only in the compressed view.
        ExtensionCase{"MeshoptRequired",
                      [](const std::filesystem::path& dir) {
                          // The buffer has no uri and is marked as a fallback. The view's
                          // extension points back at buffer 0 for 20 bytes, and 36 bytes is three
                          // VEC3 float positions at 12 bytes each.
                          writeText(dir / "model.gltf",
                                    R"({"asset": {"version": "2.0"},
                          "extensionsUsed": ["EXT_meshopt_compression"],
                          "extensionsRequired": ["EXT_meshopt_compression"],
                          "scenes": [{"nodes": [0]}], "nodes": [{"mesh": 0}],
                          "buffers": [{"byteLength": 36, "extensions": {"EXT_meshopt_compression": {"fallback": true}}}],
                          "bufferViews": [{"buffer": 0, "byteLength": 36, "byteStride": 12,
                              "extensions": {"EXT_meshopt_compression": {"buffer": 0, "byteLength": 20, "byteStride": 12, "mode": "ATTRIBUTES", "count": 3}}}],
                          "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3"}],
                          "meshes": [{"primitives": [{"attributes": {"POSITION": 0}}]}]})");
                      },
                      1, "it requires extension EXT_meshopt_compression, which vlr_host does not read"},
        // Only what the host does not read is named.
        ExtensionCase{"SpecularGlossinessAndOthersRequired",
                      [](const std::filesystem::path& dir) {
                          // TwoParts already uses KHR_lights_punctual through its light, and the
                          // host reads it. So the expected message names only the other two, in
                          // the order they were required.
                          TwoParts parts;
                          require(parts.builder,
                                  {"KHR_lights_punctual", "KHR_materials_pbrSpecularGlossiness",
                                   "KHR_texture_basisu"});
                          parts.builder.write(dir / "model.gltf");
                      },
                      1,
                      "it requires extensions KHR_materials_pbrSpecularGlossiness, KHR_texture_basisu, which "
                      "vlr_host does not read"},
        // A list the reader would skip, or take as empty names.
        ExtensionCase{
            "RequiredListIsAString",
            [](const std::filesystem::path& dir) { requiring(dir, R"("KHR_draco_mesh_compression")"); }, 1,
            "malformed model: extensionsRequired is a string, not an array of extension names"},
        ExtensionCase{"RequiredListIsAnObject",
                      [](const std::filesystem::path& dir) { requiring(dir, "{}"); }, 1,
                      "malformed model: extensionsRequired is an object, not an array"},
        ExtensionCase{"RequiredListIsNull", [](const std::filesystem::path& dir) { requiring(dir, "null"); },
                      1, "malformed model: extensionsRequired is null, not an array"},
        ExtensionCase{
            "RequiredNameIsANumber",
            [](const std::filesystem::path& dir) { requiring(dir, R"(["KHR_lights_punctual", 7])"); }, 1,
            "malformed model: extensionsRequired[1] is a number, not an extension name"},
        ExtensionCase{"RequiredNameIsEmpty",
                      [](const std::filesystem::path& dir) { requiring(dir, R"([""])"); }, 1,
                      "malformed model: extensionsRequired[0] is an empty string, not an extension name"},
        ExtensionCase{"ReadExtensionsRequired",
                      [](const std::filesystem::path& dir) {
                          // All four required extensions are ones the host reads, so the file
                          // renders. The 3 models are the top model and the two parts, and the 2
                          // surfaces are the two quads.
                          TwoParts parts;
                          require(parts.builder, {"KHR_lights_punctual", "KHR_mesh_quantization",
                                                  "KHR_materials_transmission", "KHR_materials_ior"});
                          parts.builder.write(dir / "model.gltf");
                      },
                      0, "3 models, 2 surfaces"},
        ExtensionCase{"VertexColoursUsed",
                      [](const std::filesystem::path& dir) {
                          TwoParts parts;
                          // Twelve floats are four VEC3 colours, one per quad vertex. Since the
                          // mesh is shared, both parts lose them.
                          parts.builder.model().meshes[parts.mesh].primitives[0].attributes["COLOR_0"] =
                              parts.builder.floatAccessor(std::vector<float>(12, 0.5f), TINYGLTF_TYPE_VEC3);
                          parts.builder.write(dir / "model.gltf");
                      },
                      0,
                      "warning: vertex colours (COLOR_0) are not carried by host surfaces: 2 surfaces render "
                      "without them\n"},
        ExtensionCase{"TextureAlphaMask",
                      [](const std::filesystem::path& dir) {
                          TwoParts parts;
                          // A second, textured material with metallic 0 and roughness 1. Only the
                          // new leaf node uses it, so only 1 surface is counted.
                          const int cutOut = parts.builder.material("cut out", {1, 1, 1}, 0.0, 1.0,
                                                                    parts.builder.texture("leaf.png"));
                          // MASK is what makes the texture's alpha matter. The white material
                          // keeps tinygltf's default opaque mode, so the two parts are not
                          // counted.
                          parts.builder.model().materials[cutOut].alphaMode = "MASK";
                          parts.builder.node("leaf", -1, parts.builder.quadMesh("leaf", 0.2, cutOut));
                          parts.builder.write(dir / "model.gltf");
                      },
                      0,
                      "warning: base colour texture alpha (alphaMode MASK or BLEND) is not carried by host "
                      "appearances: 1 surface show solid where their texture is cut out or see-through\n"},
        ExtensionCase{"TextureAlphaBlend",
                      [](const std::filesystem::path& dir) {
                          TwoParts parts;
                          // The shared white material is changed to BLEND and given a texture,
                          // which affects both parts, hence 2 surfaces.
                          auto& material = parts.builder.model().materials[parts.material];
                          material.alphaMode = "BLEND";
                          material.pbrMetallicRoughness.baseColorTexture.index =
                              parts.builder.texture("glass.png");
                          parts.builder.write(dir / "model.gltf");
                      },
                      0, "appearances: 2 surfaces show solid where"},
        ExtensionCase{
            "SpecularGlossinessUsed",
            [](const std::filesystem::path& dir) {
                TwoParts parts;
                // diffuseFactor is red. The host ignores it and shows the white metallic-roughness
                // values on both parts. The extension is only used, not required, so the file
                // still renders.
                parts.builder.model()
                    .materials[parts.material]
                    .extensions["KHR_materials_pbrSpecularGlossiness"] =
                    object({{"diffuseFactor", tinygltf::Value(tinygltf::Value::Array(
                                                  {tinygltf::Value(1.0), tinygltf::Value(0.0),
                                                   tinygltf::Value(0.0), tinygltf::Value(1.0)}))}});
                parts.builder.model().extensionsUsed.push_back("KHR_materials_pbrSpecularGlossiness");
                parts.builder.write(dir / "model.gltf");
            },
            0,
            "warning: specular-glossiness materials (KHR_materials_pbrSpecularGlossiness) are not read: "
            "2 surfaces show their materials' metallic-roughness values instead\n"},
        // The top model, the instanced node and one model per instance.
        ExtensionCase{"GpuInstancesRequired",
                      [](const std::filesystem::path& dir) {
                          // With 3 instances there are 7 models: the top model, left, right, the
                          // instanced node and 3 instance models. There are 5 surfaces: the two
                          // parts and the 3 instances.
                          TwoParts parts;
                          addInstances(parts.builder, parts.mesh, 3);
                          parts.builder.model().extensionsRequired.push_back("EXT_mesh_gpu_instancing");
                          parts.builder.write(dir / "model.gltf");
                      },
                      0, "7 models, 5 surfaces"},
        ExtensionCase{"GpuInstancesBeyondTheModelLimit",
                      [](const std::filesystem::path& dir) {
                          TwoParts parts;
                          // floatAccessor in addInstances pushes the newest accessor, so
                          // accessors.back() below is the TRANSLATION accessor.
                          addInstances(parts.builder, parts.mesh, 1);
                          // Checked from its count before it is read.
                          tinygltf::Accessor& translations = parts.builder.model().accessors.back();
                          // Without a view the accessor reads as zeros, so no data for 250000
                          // elements has to be written, and the limit must trip on the count
                          // alone.
                          translations.bufferView = -1;
                          // 250000 instances alone, plus the top model, the two parts and the
                          // instanced node, go past the host's limit of 250000.
                          translations.count = 250'000;
                          parts.builder.write(dir / "model.gltf");
                      },
                      1, "model too large for the host: it expands to more than 250000 models and surfaces"},
        ExtensionCase{
            "GpuInstanceAttributesDifferInCount",
            [](const std::filesystem::path& dir) {
                TwoParts parts;
                addInstances(parts.builder, parts.mesh, 2);
                // Nine floats make 3 VEC3 scales, against the 2 translations; that mismatch is
                // what the host must name.
                const int scales =
                    parts.builder.floatAccessor(std::vector<float>(9, 1.0f), TINYGLTF_TYPE_VEC3);
                // nodes.back() is the instanced node. It is index 4, after left, right, camera and
                // light, which is the number the message gives.
                auto& instancing = parts.builder.model().nodes.back().extensions["EXT_mesh_gpu_instancing"];
                // Get yields a read-only object, so the attributes are copied and extended, and
                // the whole extension value is rebuilt around them.
                tinygltf::Value::Object attributes =
                    instancing.Get("attributes").Get<tinygltf::Value::Object>();
                attributes["SCALE"] = tinygltf::Value(scales);
                instancing = object({{"attributes", tinygltf::Value(attributes)}});
                parts.builder.write(dir / "model.gltf");
            },
            1,
            "node 4 ('instanced')'s GPU instances: SCALE holds 3 elements where another attribute holds 2"}),
    [](const ::testing::TestParamInfo<ExtensionCase>& info) { return info.param.name; });

}  // namespace
}  // namespace host_test
