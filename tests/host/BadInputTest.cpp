// End to end: what vlr_host does with input it cannot use. Every case ends
// by itself with a clear message and its exit status, nothing crashes and
// nothing is left behind.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "HostTestSupport.h"

namespace host_test {
namespace {

// One triangle: positions, then indices, in a data URI.
#define TRIANGLE_MESH                                                                                         \
    R"("buffers": [{"byteLength": 48, "uri": "data:application/octet-stream;base64,)"                         \
    R"(AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAAAAAAAAEAAAACAAAA"}],)"                                 \
    R"("bufferViews": [{"buffer": 0, "byteLength": 36}, {"buffer": 0, "byteOffset": 36, "byteLength": 12}],)" \
    R"("accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3"},)"                  \
    R"({"bufferView": 1, "componentType": 5125, "count": 3, "type": "SCALAR"}],)"                             \
    R"("meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "indices": 1}]}])"

void writeText(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// The triangle with its buffer in an external file.
void triangleWithExternalBuffer(const std::filesystem::path& dir, const std::string& uri)
{
    writeText(dir / "model.gltf",
              R"({"asset": {"version": "2.0"}, "scenes": [{"nodes": [0]}], "nodes": [{"mesh": 0}],
                  "buffers": [{"byteLength": 48, "uri": ")" +
                  uri + R"("}],
                  "bufferViews": [{"buffer": 0, "byteLength": 36}],
                  "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3"}],
                  "meshes": [{"primitives": [{"attributes": {"POSITION": 0}}]}]})");
}

std::string nestedArrays(int depth)
{
    return std::string(depth, '[') + std::string(depth, ']');
}

// A binary glTF around the JSON and binary chunks as given.
std::string glb(const std::string& json, const std::string& binary, std::uint32_t binaryLengthClaimed)
{
    auto u32 = [](std::uint32_t v) {
        return std::string{char(v & 0xFF), char(v >> 8 & 0xFF), char(v >> 16 & 0xFF), char(v >> 24)};
    };
    std::string paddedJson = json;
    while (paddedJson.size() % 4) paddedJson += ' ';
    std::string file = "glTF" + u32(2) + u32(0) + u32(paddedJson.size()) + "JSON" + paddedJson;
    if (!binary.empty()) file += u32(binaryLengthClaimed) + std::string("BIN\0", 4) + binary;
    const std::string length = u32(static_cast<std::uint32_t>(file.size()));
    file.replace(8, 4, length);
    return file;
}

struct BadInputCase {
    const char* name;
    std::vector<std::string> arguments;  // the model is model.gltf in the working folder
    const char* modelText;               // null: a valid one-part model
    int exitCode;
    const char* message;
    // Writes further files into the working folder, the model among them.
    void (*prepare)(const std::filesystem::path& dir) = nullptr;
};

std::ostream& operator<<(std::ostream& out, const BadInputCase& c)
{
    return out << c.name;
}

class BadInputTest : public ::testing::TestWithParam<BadInputCase> {};

TEST_P(BadInputTest, EndsWithItsMessageAndLeavesNothingBehind)
{
    const BadInputCase& c = GetParam();
    TemporaryDirectory dir;
    TemporaryDirectory temporary;
    TemporaryDirectory profile;
    if (c.modelText) {
        writeText(dir / "model.gltf", c.modelText);
    } else {
        GltfBuilder builder;
        builder.node("part", -1, builder.quadMesh("quad", 0.5, builder.material("white", {1, 1, 1})));
        builder.write(dir / "model.gltf");
    }
    if (c.prepare) c.prepare(dir.path());
    const std::vector<std::string> before = listing(dir.path());

    std::vector<std::string> arguments = {
        "--profile", profile.path().string(), "--size", "64x48", "--iterations", "4", "--timeout", "60"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    arguments.insert(arguments.end(), {"model.gltf", "out.png"});
    const RunResult run = runHost(arguments, dir.path(), {{"TMPDIR", temporary.path().string()}});

    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "out.png"));
    EXPECT_EQ(listing(dir.path()), before);
    EXPECT_TRUE(listing(temporary.path()).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadInputTest,
    ::testing::Values(
        BadInputCase{
            "MalformedJson", {}, "{\"asset\": {\"version\": \"2.0\"}, \"nodes\": [", 1, "cannot read model"},
        BadInputCase{"NotGltf", {}, "solid cube\nendsolid cube\n", 1, "cannot read model"},
        BadInputCase{"IndexBeyondVertices",
                     {},
                     R"({"asset": {"version": "2.0"}, "scenes": [{"nodes": [0]}], "nodes": [{"mesh": 0}],
                         "buffers": [{"byteLength": 48, "uri": "data:application/octet-stream;base64,AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAAAQAAAAIAAAAJAAAA"}],
                         "bufferViews": [{"buffer": 0, "byteLength": 36}, {"buffer": 0, "byteOffset": 36, "byteLength": 12}],
                         "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3"},
                                       {"bufferView": 1, "componentType": 5125, "count": 3, "type": "SCALAR"}],
                         "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "indices": 1}]}]})",
                     1,
                     "malformed model"},
        // 2^64 - 8: offset plus length wraps to a point before the buffer.
        BadInputCase{"ViewOffsetWrapsAround",
                     {},
                     R"({"asset": {"version": "2.0"}, "scenes": [{"nodes": [0]}], "nodes": [{"mesh": 0}],
                         "buffers": [{"byteLength": 48, "uri": "data:application/octet-stream;base64,AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAAAAAAAAEAAAACAAAA"}],
                         "bufferViews": [{"buffer": 0, "byteOffset": 18446744073709551608, "byteLength": 44}],
                         "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3"}],
                         "meshes": [{"primitives": [{"attributes": {"POSITION": 0}}]}]})",
                     1,
                     "reaches past the end of its buffer"},
        // The reader would hand the host 64 bytes from a 48-byte buffer.
        BadInputCase{"ImageViewPastItsBuffer",
                     {},
                     R"({"asset": {"version": "2.0"},
                         "buffers": [{"byteLength": 48, "uri": "data:application/octet-stream;base64,AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAAAAAAAAEAAAACAAAA"}],
                         "bufferViews": [{"buffer": 0, "byteOffset": 40, "byteLength": 64}],
                         "images": [{"bufferView": 0, "mimeType": "image/png"}]})",
                     1,
                     "image[0]'s buffer view reaches past the end of its buffer"},
        BadInputCase{"ChildListedTwice",
                     {},
                     R"({"asset": {"version": "2.0"}, "scenes": [{"nodes": [0]}],
                         "nodes": [{"children": [1, 1]}, {"children": [2, 2]}, {"mesh": 0}], )" TRIANGLE_MESH
                     "}",
                     1,
                     "node 1 is listed as a child of node 0 and of node 0"},
        BadInputCase{"NodeWithTwoParents",
                     {},
                     R"({"asset": {"version": "2.0"}, "scenes": [{"nodes": [0, 1]}],
                         "nodes": [{"children": [2]}, {"children": [2]}, {"mesh": 0}], )" TRIANGLE_MESH "}",
                     1,
                     "node 2 is listed as a child of node 0 and of node 1"},
        BadInputCase{"SceneRootIsAChild",
                     {},
                     R"({"asset": {"version": "2.0"}, "scenes": [{"nodes": [0, 1]}],
                         "nodes": [{"children": [1]}, {"mesh": 0}], )" TRIANGLE_MESH "}",
                     1,
                     "node 1 is a root of scene 0 and a child of node 0"},
        BadInputCase{"DeepNodeChain",
                     {},
                     nullptr,
                     1,
                     "its node tree is more than 256 levels deep",
                     [](const std::filesystem::path& dir) {
                         std::string nodes;
                         for (int i = 0; i < 20000; ++i)
                             nodes += "{\"children\": [" + std::to_string(i + 1) + "]},";
                         writeText(dir / "model.gltf",
                                   R"({"asset": {"version": "2.0"}, "scenes": [{"nodes": [0]}], "nodes": [)" +
                                       nodes + R"({"mesh": 0}], )" TRIANGLE_MESH "}");
                     }},
        BadInputCase{"DeeplyNestedJson",
                     {},
                     nullptr,
                     1,
                     "its JSON nests arrays and objects more than 128 levels deep",
                     [](const std::filesystem::path& dir) {
                         writeText(dir / "model.gltf", R"({"asset": {"version": "2.0"}, "extras": )" +
                                                           nestedArrays(100000) + "}");
                     }},
        BadInputCase{"DeeplyNestedGlbJson",
                     {},
                     nullptr,
                     1,
                     "its JSON nests arrays and objects more than 128 levels deep",
                     [](const std::filesystem::path& dir) {
                         writeText(dir / "model.gltf", glb(R"({"asset": {"version": "2.0"}, "extras": )" +
                                                               nestedArrays(100000) + "}",
                                                           "", 0));
                     }},
        BadInputCase{"GlbBinaryChunkPastTheEnd",
                     {},
                     nullptr,
                     1,
                     "broken GLB container: chunk 1 claims 56 bytes where 48 remain",
                     [](const std::filesystem::path& dir) {
                         writeText(dir / "model.gltf",
                                   glb(R"({"asset": {"version": "2.0"}, "buffers": [{"byteLength": 48}]})",
                                       std::string(48, '\0'), 56));
                     }},
        BadInputCase{"BufferIsANamedPipe",
                     {},
                     nullptr,
                     1,
                     "pipe.bin : not a regular file",
                     [](const std::filesystem::path& dir) {
                         triangleWithExternalBuffer(dir, "pipe.bin");
                         mkfifo((dir / "pipe.bin").c_str(), 0600);
                     }},
        BadInputCase{"BufferIsAFolder",
                     {},
                     nullptr,
                     1,
                     "folder.bin : not a regular file",
                     [](const std::filesystem::path& dir) {
                         triangleWithExternalBuffer(dir, "folder.bin");
                         std::filesystem::create_directory(dir / "folder.bin");
                     }},
        BadInputCase{"TooManyTriangles",
                     {},
                     R"({"asset": {"version": "2.0"}, "scenes": [{"nodes": [0]}], "nodes": [{"mesh": 0}],
                         "accessors": [{"componentType": 5126, "count": 16777215, "type": "VEC3"}],
                         "meshes": [{"primitives": [{"attributes": {"POSITION": 0}}]}]})",
                     1,
                     "model too large for the host: it expands to more than 5000000 triangles"},
        BadInputCase{"TooManyNodes",
                     {},
                     nullptr,
                     1,
                     "it expands to more than 250000 models and surfaces",
                     [](const std::filesystem::path& dir) {
                         std::string nodes, roots;
                         for (int i = 0; i <= 250000; ++i) {
                             nodes += i ? ",{}" : "{}";
                             roots += (i ? "," : "") + std::to_string(i);
                         }
                         writeText(dir / "model.gltf",
                                   R"({"asset": {"version": "2.0"}, "scenes": [{"nodes": [)" + roots +
                                       "]}], \"nodes\": [" + nodes + "]}");
                     }},
        BadInputCase{"NodeBeyondFloatRange",
                     {},
                     R"({"asset": {"version": "2.0"}, "scenes": [{"nodes": [0]}],
                         "nodes": [{"name": "far", "mesh": 0, "translation": [1e300, 0, 0]}], )" TRIANGLE_MESH
                     "}",
                     1,
                     "node 0 ('far') is placed beyond the renderer's number range"},
        // Beyond the renderer's extent: as placed by a node (a triangle 1e15
        // m wide, one of 1e13 mm), as modelled (the sample with one vertex
        // moved to 1e30 m and no camera), and a light as far out.
        BadInputCase{"TriangleOf1e15Metres",
                     {},
                     R"({"asset": {"version": "2.0"}, "scenes": [{"nodes": [0]}],
                         "nodes": [{"mesh": 0, "scale": [1e15, 1e15, 1e15]}], )" TRIANGLE_MESH "}",
                     1,
                     "a vertex lies 1e+18 mm from the origin; the renderer takes models within 1e+11 mm"},
        BadInputCase{"TriangleOf1e13Millimetres",
                     {},
                     R"({"asset": {"version": "2.0"}, "scenes": [{"nodes": [0]}],
                         "nodes": [{"mesh": 0, "scale": [1e10, 1e10, 1e10]}], )" TRIANGLE_MESH "}",
                     1,
                     "a vertex lies 1e+13 mm from the origin; the renderer takes models within 1e+11 mm"},
        BadInputCase{"SampleWithAVertexAt1e30MetresAndNoCamera",
                     {},
                     nullptr,
                     1,
                     "a vertex lies 1e+33 mm from the origin; the renderer takes models within 1e+11 mm",
                     [](const std::filesystem::path& dir) {
                         const std::filesystem::path examples =
                             std::filesystem::path(VLR_TEST_SOURCE_DIR) / "examples";
                         std::ifstream gltfFile(examples / "workbench.gltf", std::ios::binary);
                         std::string gltf(std::istreambuf_iterator<char>(gltfFile), {});
                         const std::string camera = "\"camera\": 0,";
                         ASSERT_NE(gltf.find(camera), std::string::npos);
                         gltf.erase(gltf.find(camera), camera.size());
                         writeText(dir / "model.gltf", gltf);
                         // The first vertex of the first mesh's positions.
                         std::ifstream binFile(examples / "workbench.bin", std::ios::binary);
                         std::string bin(std::istreambuf_iterator<char>(binFile), {});
                         const float far = 1e30f;
                         std::memcpy(bin.data(), &far, sizeof far);
                         writeText(dir / "workbench.bin", bin);
                     }},
        BadInputCase{
            "PointLightBeyondTheExtent",
            {},
            R"({"asset": {"version": "2.0"}, "extensionsUsed": ["KHR_lights_punctual"],
                         "extensions": {"KHR_lights_punctual": {"lights": [{"name": "lamp", "type": "point", "intensity": 1}]}},
                         "scenes": [{"nodes": [0, 1]}],
                         "nodes": [{"mesh": 0}, {"translation": [0, 1e9, 0], "extensions": {"KHR_lights_punctual": {"light": 0}}}], )" TRIANGLE_MESH
            "}",
            1,
            "light 0 ('lamp') lies 1e+12 mm from the origin; the renderer takes lights within 1e+11 mm"},
        BadInputCase{"LightBeyondFloatRange",
                     {},
                     R"({"asset": {"version": "2.0"}, "extensionsUsed": ["KHR_lights_punctual"],
                         "extensions": {"KHR_lights_punctual": {"lights": [{"name": "sun", "type": "point", "intensity": 1e300}]}},
                         "scenes": [{"nodes": [0, 1]}],
                         "nodes": [{"mesh": 0}, {"extensions": {"KHR_lights_punctual": {"light": 0}}}], )" TRIANGLE_MESH
                     "}",
                     1,
                     "light 0 ('sun') has a colour or intensity beyond the renderer's number range"},
        BadInputCase{"ZeroSizeWindow", {"--size", "0x48"}, nullptr, 1, "zero size"},
        BadInputCase{
            "EmptyImagePath", {"+vlr_save_image_path="}, nullptr, 1, "+vlr_save_image_path names no file"},
        BadInputCase{"MissingEnvironmentImage",
                     {"--environment", "sky.hdr"},
                     nullptr,
                     1,
                     "cannot read environment image sky.hdr: no such file"},
        BadInputCase{"EnvironmentImageIsANamedPipe",
                     {"--environment", "sky.hdr"},
                     nullptr,
                     1,
                     "cannot read environment image sky.hdr: not a regular file",
                     [](const std::filesystem::path& dir) {
                         mkfifo((dir / "sky.hdr").c_str(), 0600);
                     }},
        BadInputCase{"UndecodableEnvironmentImage",
                     {"--environment", "sky.png"},
                     nullptr,
                     1,
                     "cannot read environment image sky.png: not a PNG, JPEG, BMP or HDR image",
                     [](const std::filesystem::path& dir) {
                         writeText(dir / "sky.png", "not a picture");
                     }},
        BadInputCase{"TruncatedEnvironmentImage",
                     {"--environment", "sky.hdr"},
                     nullptr,
                     1,
                     "cannot read environment image sky.hdr: its HDR pixel data ends early",
                     [](const std::filesystem::path& dir) {
                         writeHdr(dir / "sky.hdr", 16, 8, {2, 2, 0, 16, 0x82, 0x10});
                     }},
        BadInputCase{"ZeroRunInEnvironmentImage",
                     {"--environment", "sky.hdr"},
                     nullptr,
                     1,
                     "its HDR scanline 0 holds a run of length 0",
                     [](const std::filesystem::path& dir) {
                         writeHdr(dir / "sky.hdr", 16, 8, {2, 2, 0, 16, 0, 0, 0, 0, 0, 0, 0, 0});
                     }},
        // A short time limit: the run must end long before it.
        BadInputCase{"UiScriptIsANamedPipe",
                     {"--ui-script", "answers.txt", "--timeout", "3"},
                     nullptr,
                     1,
                     "cannot read the UI script answers.txt: not a regular file",
                     [](const std::filesystem::path& dir) {
                         mkfifo((dir / "answers.txt").c_str(), 0600);
                     }},
        BadInputCase{"UiScriptIsAFolder",
                     {"--ui-script", "answers.txt"},
                     nullptr,
                     1,
                     "cannot read the UI script answers.txt: not a regular file",
                     [](const std::filesystem::path& dir) {
                         std::filesystem::create_directory(dir / "answers.txt");
                     }},
        BadInputCase{"TimeLimit",
                     {"--iterations", "100000000", "--timeout", "0.3"},
                     nullptr,
                     4,
                     "time limit of 0.3 s reached before the add-in saved the image"},
        BadInputCase{"MissingAddIn",
                     {"--addin", "/nonexistent/vlr_creo.so"},
                     nullptr,
                     2,
                     "cannot load the add-in /nonexistent/vlr_creo.so"},
        BadInputCase{"AddInWithoutEntryPoint",
                     {"--addin", VLR_SDK_LIBRARY},
                     nullptr,
                     2,
                     "cannot start the add-in " VLR_SDK_LIBRARY ": Missing symbol user_initialize_plus"}),
    [](const ::testing::TestParamInfo<BadInputCase>& info) { return info.param.name; });

// Textures the renderer cannot read: each is named in a warning, left out,
// and the render goes on.
struct BadTextureCase {
    const char* name;
    // Adds the texture to the model (and its file to the folder).
    int (*texture)(GltfBuilder& builder, const std::filesystem::path& dir);
    const char* message;
};

std::ostream& operator<<(std::ostream& out, const BadTextureCase& c)
{
    return out << c.name;
}

class BadTextureTest : public ::testing::TestWithParam<BadTextureCase> {};

TEST_P(BadTextureTest, WarnsAndRendersWithoutIt)
{
    const BadTextureCase& c = GetParam();
    TemporaryDirectory dir;
    TemporaryDirectory temporary;
    GltfBuilder builder;
    const int material = builder.material("label", {1, 1, 1}, 0.0, 1.0, c.texture(builder, dir.path()));
    builder.node("part", -1, builder.quadMesh("quad", 0.5, material));
    builder.write(dir / "model.gltf");
    const RunResult run = runHost({"--profile", (dir / "profile").string(), "--size", "64x48", "--iterations",
                                   "3", "--timeout", "60", "model.gltf", "out.png"},
                                  dir.path(), {{"TMPDIR", temporary.path().string()}});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(readPicture(dir / "out.png").width, 64);
    EXPECT_TRUE(listing(temporary.path()).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadTextureTest,
    ::testing::Values(
        BadTextureCase{"Missing",
                       [](GltfBuilder& b, const std::filesystem::path&) { return b.texture("gone.png"); },
                       "gone.png' not found"},
        BadTextureCase{"NamedPipe",
                       [](GltfBuilder& b, const std::filesystem::path& dir) {
                           mkfifo((dir / "pipe.png").c_str(), 0600);
                           return b.texture("pipe.png");
                       },
                       "pipe.png': not a regular file; the surface renders without it"},
        BadTextureCase{"Folder",
                       [](GltfBuilder& b, const std::filesystem::path& dir) {
                           std::filesystem::create_directory(dir / "folder.png");
                           return b.texture("folder.png");
                       },
                       "folder.png': not a regular file"},
        BadTextureCase{"Undecodable",
                       [](GltfBuilder& b, const std::filesystem::path& dir) {
                           writeText(dir / "bad.png", "not a picture");
                           return b.texture("bad.png");
                       },
                       "bad.png': not a PNG, JPEG, BMP or HDR image"},
        BadTextureCase{"TruncatedPng",
                       [](GltfBuilder& b, const std::filesystem::path& dir) {
                           std::ifstream label(std::filesystem::path(VLR_TEST_SOURCE_DIR) / "examples" /
                                                   "workbench_label.png",
                                               std::ios::binary);
                           const std::string png(std::istreambuf_iterator<char>(label), {});
                           writeText(dir / "cut.png", png.substr(0, png.size() / 2));
                           return b.texture("cut.png");
                       },
                       "cut.png': the image cannot be decoded"},
        BadTextureCase{"TruncatedHdr",
                       [](GltfBuilder& b, const std::filesystem::path& dir) {
                           writeHdr(dir / "light.hdr", 16, 8, {2, 2, 0, 16, 0x90});
                           return b.texture("light.hdr");
                       },
                       "light.hdr': its HDR pixel data ends early"},
        // A PNG header for 16384 x 16384 pixels.
        BadTextureCase{
            "TooManyPixels",
            [](GltfBuilder& b, const std::filesystem::path& dir) {
                writeText(
                    dir / "huge.png",
                    std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x40\0\0\0\x40\0\x08\x02\0\0\0\0\0\0\0",
                                33));
                return b.texture("huge.png");
            },
            "its 16384 x 16384 pixels are more than the 67108864 the host accepts"},
        BadTextureCase{"UndecodableEmbedded",
                       [](GltfBuilder& b, const std::filesystem::path&) {
                           const std::string bytes = "not a picture";
                           return b.embeddedTexture({bytes.begin(), bytes.end()}, "image/png");
                       },
                       "embedded image: not a PNG, JPEG, BMP or HDR image"}),
    [](const ::testing::TestParamInfo<BadTextureCase>& info) { return info.param.name; });

TEST(BadInputTest, MissingModelFileIsNamed)
{
    TemporaryDirectory dir;
    const RunResult run = runHost({"--size", "64x48", "absent.gltf", "out.png"}, dir.path());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("absent.gltf: no such file"), std::string::npos) << run.err;
    EXPECT_TRUE(listing(dir.path()).empty());
}

TEST(BadInputTest, UnknownCommandIsReported)
{
    TemporaryDirectory dir;
    GltfBuilder builder;
    builder.node("part", -1, builder.quadMesh("quad", 0.5, builder.material("white", {1, 1, 1})));
    builder.write(dir / "model.gltf");
    const RunResult run = runHost({"--profile", (dir / "profile").string(), "--size", "64x48", "--press",
                                   "NoSuchButton", "model.gltf", "out.png"},
                                  dir.path());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("unknown command 'NoSuchButton'"), std::string::npos) << run.err;
}

// An image path that holds what a save may not replace ends the run as a
// renderer callback error does, with the add-in's record naming the path and
// what is there; the FIFO stays.
TEST(BadInputTest, ABatchImageOntoAFifoEndsWithThreeAndNamesIt)
{
    TemporaryDirectory dir;
    GltfBuilder builder;
    builder.node("part", -1, builder.quadMesh("quad", 0.5, builder.material("white", {1, 1, 1})));
    builder.write(dir / "model.gltf");
    ASSERT_EQ(::mkfifo((dir / "out.png").c_str(), 0600), 0);
    const RunResult run = runHost({"--profile", (dir / "profile").string(), "--size", "64x48", "--iterations",
                                   "2", "--timeout", "60", "model.gltf", "out.png"},
                                  dir.path());
    EXPECT_EQ(run.exitCode, 3) << run.err;
    EXPECT_NE(run.err.find("The image could not be saved to " + (dir / "out.png").string() +
                           ": a FIFO, not a regular file"),
              std::string::npos)
        << run.err;
    EXPECT_TRUE(std::filesystem::is_fifo(dir / "out.png"));
}

// A session that hangs before the image loop ends at the time limit, not
// long after it.
TEST(BadInputTest, TimeLimitHoldsWhenTheSessionHangs)
{
    TemporaryDirectory dir;
    GltfBuilder builder;
    builder.node("part", -1, builder.quadMesh("quad", 0.5, builder.material("white", {1, 1, 1})));
    builder.write(dir / "model.gltf");
    const auto start = std::chrono::steady_clock::now();
    const RunResult run = runHost({"--profile", (dir / "profile").string(), "--addin", VLR_HANGING_ADDIN,
                                   "--timeout", "1", "model.gltf", "out.png"},
                                  dir.path());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(run.exitCode, 4) << run.err;
    EXPECT_NE(run.err.find("time limit of 1 s reached; the host session did not end by itself"),
              std::string::npos)
        << run.err;
    EXPECT_LT(seconds, 1.0 + 3.0 + 10.0) << "the limit and its grace, with room for a loaded machine";
    EXPECT_TRUE(processesWorkingIn(dir.path()).empty());
}

}  // namespace
}  // namespace host_test
