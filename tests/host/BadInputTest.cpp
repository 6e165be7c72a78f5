// End to end: what vlr_host does with input it cannot use. Every case ends
// by itself with a clear message and its exit status, nothing crashes and
// nothing is left behind.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>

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

// Writes the text byte for byte in binary mode, so no newline is translated, and truncates any
// existing file. The temporary stream is flushed and closed at the end of this statement, so a
// later read in the same test sees the whole text.
void writeText(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// The file's bytes; none when there is no file.
std::optional<std::string> contentOf(const std::filesystem::path& path)
{
    // A path that cannot be opened gives nullopt rather than an empty string. The comparison at
    // 143 therefore tells "no image file" apart from "an empty image file". Binary mode keeps the
    // bytes exactly as stored.
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(file), {});
}

std::string exampleLabelPng()
{
    // The optional is dereferenced without a check, so the example PNG under VLR_TEST_SOURCE_DIR
    // must exist for any case that calls this.
    return *contentOf(std::filesystem::path(VLR_TEST_SOURCE_DIR) / "examples" / "workbench_label.png");
}

// The one-part model with a texture of its own read from the file uri.
void quadWithTexture(const std::filesystem::path& dir, const std::string& uri)
{
    // The texture index from builder.texture goes straight into the material, and the material
    // into the quad. The model ends up with one node, one mesh and one textured material. The URI
    // is stored as given, so callers can pass an absolute path, a file: URI or a long odd name.
    GltfBuilder builder;
    const int material = builder.material("label", {1, 1, 1}, 0.0, 1.0, builder.texture(uri));
    builder.node("part", -1, builder.quadMesh("quad", 0.5, material));
    builder.write(dir / "model.gltf");
}

// The triangle with its buffer in an external file.
void triangleWithExternalBuffer(const std::filesystem::path& dir, const std::string& uri)
{
    // The buffer claims 48 bytes, but only a 36-byte view of it is used: three VEC3 positions of
    // 4-byte floats, 3 × 12 = 36. There are no indices. The URI is pasted into the JSON without
    // escaping, so callers pass only plain file names and paths.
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
    // For example, depth 3 gives "[[[]]]". The cases use 100000, which is far beyond the 128
    // levels named in the host's message.
    return std::string(depth, '[') + std::string(depth, ']');
}

// A binary glTF around the JSON and binary chunks as given.
std::string glb(const std::string& json, const std::string& binary, std::uint32_t binaryLengthClaimed)
{
    // Encodes a 32-bit word as four chars, lowest byte first, the little-endian order GLB uses. `v
    // >> 8 & 0xFF` groups as `(v >> 8) & 0xFF`, because shifts bind tighter than `&`.
    auto u32 = [](std::uint32_t v) {
        return std::string{char(v & 0xFF), char(v >> 8 & 0xFF), char(v >> 16 & 0xFF), char(v >> 24)};
    };
    // Each GLB chunk's data must be a multiple of four bytes long. The JSON is padded with spaces,
    // which a JSON reader skips. For example, a 45-byte JSON gains three spaces and becomes 48
    // bytes.
    std::string paddedJson = json;
    while (paddedJson.size() % 4) paddedJson += ' ';
    // The 12-byte header holds the magic, version 2, and a total length that starts as 0 and is
    // set at 84 once the whole file is known. Next comes the JSON chunk's header, its padded
    // length and type, then its data.
    std::string file = "glTF" + u32(2) + u32(0) + u32(paddedJson.size()) + "JSON" + paddedJson;
    // The BIN chunk's stated length is binaryLengthClaimed, not binary.size(), so a case can make
    // it claim more bytes than follow. An empty binary leaves the BIN chunk out entirely, and the
    // claim is then unused.
    if (!binary.empty()) file += u32(binaryLengthClaimed) + std::string("BIN\0", 4) + binary;
    const std::string length = u32(static_cast<std::uint32_t>(file.size()));
    // Offset 8 is the header's length field, after the magic (4 bytes) and the version (4 bytes).
    // It always holds the true file size, whatever the chunks claim. In GlbBinaryChunkPastTheEnd,
    // 48 bytes follow the BIN chunk's header but the header says 56.
    file.replace(8, 4, length);
    return file;
}

// A copy of the add-in with the files the host reads beside it (its ribbon
// file, message file and icons) in the folder's "addin", so that a faulty
// save could not reach the build's own.
void copyAddIn(const std::filesystem::path& dir)
{
    const std::filesystem::path addIn(VLR_ADDIN_PATH);
    // create_directory does not fail if the folder already exists; each case calls this once, in a
    // fresh folder.
    std::filesystem::create_directory(dir / "addin");
    // The add-in is copied first. The loop then skips every .so file, so the add-in is not copied
    // a second time; copy_file with default options throws when the target exists. The loop also
    // skips any other library in that folder.
    std::filesystem::copy_file(addIn, dir / "addin" / addIn.filename());
    for (const auto& entry : std::filesystem::directory_iterator(addIn.parent_path()))
        if (entry.is_regular_file() && entry.path().extension() != ".so")
            std::filesystem::copy_file(entry.path(), dir / "addin" / entry.path().filename());
}

// Describes one end-to-end host run that must fail. modelText or prepare sets up the working
// folder, arguments are placed before the model and image paths, and the run must end with
// exitCode and show message somewhere in standard error.
struct BadInputCase {
    const char* name;
    // Only the case's own options go here; the test appends the model and image paths itself.
    std::vector<std::string> arguments;  // the model is model.gltf in the working folder
    // A non-null text is written as model.gltf verbatim; it need not be valid JSON or glTF at all.
    const char* modelText;               // null: a valid one-part model
    // The expected exit status. These cases use 1 for refused input, 2 for an add-in that cannot
    // be loaded or started, and 4 for the time limit.
    int exitCode;
    // Matched as a substring of standard error, so a case can name just the part of the message
    // that matters to it.
    const char* message;
    // Writes further files into the working folder, the model among them.
    void (*prepare)(const std::filesystem::path& dir) = nullptr;
};

// Lets gtest print a parameter by its name in failure output instead of as a dump of the struct's
// bytes.
std::ostream& operator<<(std::ostream& out, const BadInputCase& c)
{
    return out << c.name;
}

// Has no state of its own; each case builds its folders inside the test body.
class BadInputTest : public ::testing::TestWithParam<BadInputCase> {};

TEST_P(BadInputTest, EndsWithItsMessageAndLeavesNothingBehind)
{
    // All paths in the case are relative to the working folder, because runHost runs the host
    // inside it.
    const BadInputCase& c = GetParam();
    // There are three separate folders. The working folder holds the model and the image. A second
    // becomes TMPDIR, so a temporary file the host leaves behind can be seen. The profile folder
    // is kept apart so its files never show up in the working folder's listing.
    TemporaryDirectory dir;
    TemporaryDirectory temporary;
    TemporaryDirectory profile;
    // A case's own text is written verbatim; otherwise the builder writes a one-part white quad
    // that the host renders without complaint.
    if (c.modelText) {
        writeText(dir / "model.gltf", c.modelText);
    } else {
        GltfBuilder builder;
        builder.node("part", -1, builder.quadMesh("quad", 0.5, builder.material("white", {1, 1, 1})));
        builder.write(dir / "model.gltf");
    }
    // prepare runs after the model is written, so it may overwrite model.gltf, as the deep-chain
    // cases do, or add files beside it.
    if (c.prepare) c.prepare(dir.path());
    // The folder's names and the image's bytes are captured before the run. out.png is usually
    // absent (nullopt). Some cases make it a link to a file the run reads, and then its bytes must
    // still be that file's afterwards. Opening a FIFO for reading waits for a writer, so no case
    // here puts one at out.png.
    const std::vector<std::string> before = listing(dir.path());
    const std::optional<std::string> imageBefore = contentOf(dir / "out.png");

    // Defaults that keep every run small and short: a 64x48 image, 4 iterations and a 60 s limit.
    std::vector<std::string> arguments = {
        "--profile", profile.path().string(), "--size", "64x48", "--iterations", "4", "--timeout", "60"};
    // The case's options come after the defaults. A case that repeats --size, --iterations or
    // --timeout therefore puts its own value after the default one.
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    // The model and image paths go last, both relative to the working folder.
    arguments.insert(arguments.end(), {"model.gltf", "out.png"});
    // TMPDIR points into the second folder, so the check at 145 covers temporary files the host's
    // process creates through it.
    const RunResult run = runHost(arguments, dir.path(), {{"TMPDIR", temporary.path().string()}});

    // run.err is printed on failure, so a wrong status shows what the host actually said.
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    // The image path must hold exactly what it held before. An absent file stays absent, and a
    // link to one of the run's inputs keeps that input's bytes.
    EXPECT_EQ(contentOf(dir / "out.png"), imageBefore) << "the image path was written";
    // Names are compared before and after, so any file the run adds or deletes in the working
    // folder fails the case.
    EXPECT_EQ(listing(dir.path()), before);
    // Any file left in TMPDIR fails the case.
    EXPECT_TRUE(listing(temporary.path()).empty());
}

// Worked numbers for cases that have no line of their own. ViewOffsetWrapsAround: offset 2^64 − 8
// plus length 44 wraps in 64-bit arithmetic to 36, which looks inside the 48-byte buffer.
// TooManyTriangles: 16777215 positions make 5592405 triangles with no buffer at all.
// TooManyTrianglesInUses: mesh 0's 3000000 positions make 1000000 triangles; five nodes use it,
// and mesh 1's three-vertex strip (mode 5) adds one triangle, for 5000001.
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
                         // The chain replaces the quad that the test wrote before prepare ran.
                         std::string nodes;
                         // Node i lists i + 1 as its one child, for i from 0 to 19999. Node 20000
                         // holds the mesh, so the single root heads a chain 20001 levels deep, far
                         // past 256.
                         for (int i = 0; i < 20000; ++i)
                             nodes += "{\"children\": [" + std::to_string(i + 1) + "]},";
                         // Each chain entry ends with a comma, so the mesh node closes the nodes
                         // array. TRIANGLE_MESH adds the buffer, views, accessors and mesh that
                         // node 20000 refers to.
                         writeText(dir / "model.gltf",
                                   R"({"asset": {"version": "2.0"}, "scenes": [{"nodes": [0]}], "nodes": [)" +
                                       nodes + R"({"mesh": 0}], )" TRIANGLE_MESH "}");
                     }},
        // Below the host's 25 levels a part's vertices are placed in the
        // 25th level's model, where the renderer takes them as they are.
        BadInputCase{
            "FoldedVertexBeyondTheExtent",
            {},
            nullptr,
            1,
            "mesh 0 primitive 0: a vertex lies 1e+15 mm from the origin; the renderer takes models within",
            [](const std::filesystem::path& dir) {
                // Nodes 0 to 23 form a chain. Node 24 is therefore the 25th level and node 25,
                // holding the mesh, the 26th.
                std::string nodes;
                for (int i = 0; i < 24; ++i) nodes += "{\"children\": [" + std::to_string(i + 1) + "]},";
                // Node 24's 1e-12 and node 25's 1e12 cancel in the product, so as placed, the
                // triangle keeps its modelled size.
                nodes += R"({"children": [25], "scale": [1e-12, 1e-12, 1e-12]},)";
                // Node 25 lies below the 25th level, so its 1e12 scale goes into the vertices
                // themselves. This case's message and those of the scaled-triangle cases put a
                // vertex 1 m, i.e. 1000 mm, from the origin, so folding gives 1e12 × 1000 = 1e15
                // mm.
                nodes += R"({"mesh": 0, "scale": [1e12, 1e12, 1e12]})";
                writeText(dir / "model.gltf",
                          R"({"asset": {"version": "2.0"}, "scenes": [{"nodes": [0]}], "nodes": [)" + nodes +
                              "], " TRIANGLE_MESH "}");
            }},
        BadInputCase{"DeeplyNestedJson",
                     {},
                     nullptr,
                     1,
                     "its JSON nests arrays and objects more than 128 levels deep",
                     [](const std::filesystem::path& dir) {
                         // 100000 nested arrays sit as the value of extras, which a reader must
                         // still parse even though the host has no use for it.
                         writeText(dir / "model.gltf", R"({"asset": {"version": "2.0"}, "extras": )" +
                                                           nestedArrays(100000) + "}");
                     }},
        BadInputCase{"DeeplyNestedGlbJson",
                     {},
                     nullptr,
                     1,
                     "its JSON nests arrays and objects more than 128 levels deep",
                     [](const std::filesystem::path& dir) {
                         // The same nesting is wrapped in a GLB container with only a JSON chunk;
                         // the empty binary means the claimed length is unused. The result is
                         // written under the name model.gltf, which every case's command line
                         // gives.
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
                         // 48 zero bytes follow the BIN chunk's header, which claims 56. The
                         // message counts chunks from 0, so the JSON chunk is 0 and BIN is 1.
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
                         // The model's only buffer names pipe.bin, which the next line makes a
                         // FIFO.
                         triangleWithExternalBuffer(dir, "pipe.bin");
                         // No writer ever opens this FIFO, so reading it would wait until the time
                         // limit. The expected message shows it is turned away as not a regular
                         // file instead.
                         mkfifo((dir / "pipe.bin").c_str(), 0600);
                     }},
        // URIs name files relative to the model's folder: one that names a
        // file elsewhere, which exists, is refused for what it is.
        BadInputCase{"BufferUriIsAnAbsolutePath",
                     {},
                     nullptr,
                     1,
                     "triangle.bin : vlr_host does not read absolute paths: a URI names a file relative to "
                     "the model's folder",
                     [](const std::filesystem::path& dir) {
                         // The file exists with the full 48 bytes the buffer claims, so the
                         // refusal can only come from the URI's form, not from a missing or short
                         // file.
                         writeText(dir / "triangle.bin", std::string(48, '\0'));
                         // The absolute path of a file inside the model's own folder, which would
                         // load if it were given relative.
                         triangleWithExternalBuffer(dir, (dir / "triangle.bin").string());
                     }},
        BadInputCase{"BufferUriIsAFileUri",
                     {},
                     nullptr,
                     1,
                     "triangle.bin : vlr_host does not read file: URIs",
                     [](const std::filesystem::path& dir) {
                         // The same 48-byte file as in the absolute-path case, so again only the
                         // URI's form differs.
                         writeText(dir / "triangle.bin", std::string(48, '\0'));
                         triangleWithExternalBuffer(dir, "file://" + (dir / "triangle.bin").string());
                     }},
        // Files the run reads, whatever their names, are never its output.
        BadInputCase{"ImageIsTheModelsBuffer",
                     {},
                     nullptr,
                     1,
                     "would replace the model's file ./out.png, which this run reads",
                     [](const std::filesystem::path& dir) {
                         // The model's buffer is named out.png, the same path given for the image.
                         triangleWithExternalBuffer(dir, "out.png");
                         // Written with the 48 bytes the buffer claims, so the model would
                         // otherwise load. The message names it as "./out.png".
                         writeText(dir / "out.png", std::string(48, '\0'));
                     }},
        BadInputCase{"ImageLinksToTheModel",
                     {},
                     nullptr,
                     1,
                     "would replace the model model.gltf, which this run reads",
                     [](const std::filesystem::path& dir) {
                         // A relative link target resolves inside the same folder, so out.png
                         // leads to the model itself.
                         std::filesystem::create_symlink("model.gltf", dir / "out.png");
                     }},
        BadInputCase{"ImageIsATextureOfTheModel",
                     {},
                     nullptr,
                     1,
                     "would replace the model's file ./label.png, which this run reads",
                     [](const std::filesystem::path& dir) {
                         // The quad's texture is label.png, read from the model's folder.
                         quadWithTexture(dir, "label.png");
                         writeText(dir / "label.png", exampleLabelPng());
                         // A hard link makes label.png and out.png two names for one file, so
                         // comparing names alone would not show that they are the same.
                         std::filesystem::create_hard_link(dir / "label.png", dir / "out.png");
                     }},
        BadInputCase{"ImageIsTheEnvironmentImage",
                     {"--environment", "sky.hdr"},
                     nullptr,
                     1,
                     "would replace the environment image sky.hdr, which this run reads",
                     [](const std::filesystem::path& dir) {
                         // This is the image that --environment sky.hdr names.
                         writeUniformHdr(dir / "sky.hdr", {1, 1, 1});
                         // A hard link from the image path to the environment image.
                         std::filesystem::create_hard_link(dir / "sky.hdr", dir / "out.png");
                     }},
        BadInputCase{"ImageIsTheUiScript",
                     {"--ui-script", "answers.txt"},
                     nullptr,
                     1,
                     "would replace the UI script answers.txt, which this run reads",
                     [](const std::filesystem::path& dir) {
                         // A script whose one line is a comment, so the file exists and can be
                         // read.
                         writeText(dir / "answers.txt", "# nothing to answer\n");
                         // The image path is a symbolic link to the UI script.
                         std::filesystem::create_symlink("answers.txt", dir / "out.png");
                     }},
        BadInputCase{"ImageLinksToTheAddIn",
                     {"--addin", "addin/vlr_creo.so"},
                     nullptr,
                     1,
                     "would replace the add-in addin/vlr_creo.so, which this run reads",
                     [](const std::filesystem::path& dir) {
                         // Puts addin/vlr_creo.so, the path --addin gives, in the working folder,
                         // with its side files beside it.
                         copyAddIn(dir);
                         // A relative symbolic link from out.png to the copied add-in.
                         std::filesystem::create_symlink("addin/vlr_creo.so", dir / "out.png");
                     }},
        BadInputCase{"ImageIsAnIconOfTheAddIn",
                     {"--addin", "addin/vlr_creo.so"},
                     nullptr,
                     1,
                     "addin/NimraLogoSmallDark.png, which this run reads",
                     [](const std::filesystem::path& dir) {
                         // The icon is one of the side files that copyAddIn copies next to the
                         // add-in.
                         copyAddIn(dir);
                         // A hard link from the image path to that icon.
                         std::filesystem::create_hard_link(dir / "addin" / "NimraLogoSmallDark.png",
                                                           dir / "out.png");
                     }},
        BadInputCase{"ImageLinksToTheAddInsRibbonFile",
                     {"--addin", "addin/vlr_creo.so"},
                     nullptr,
                     1,
                     "addin/lumora_ribbonui.rbn, which this run reads",
                     [](const std::filesystem::path& dir) {
                         // The ribbon file is copied beside the add-in, as the icon is.
                         copyAddIn(dir);
                         // A symbolic link from the image path to the copied ribbon file.
                         std::filesystem::create_symlink("addin/lumora_ribbonui.rbn", dir / "out.png");
                     }},
        BadInputCase{"ImageLinksToTheAddInsMessageFile",
                     {"--addin", "addin/vlr_creo.so"},
                     nullptr,
                     1,
                     "addin/msg_user.txt, which this run reads",
                     [](const std::filesystem::path& dir) {
                         // The message file is copied beside the add-in with the other side files.
                         copyAddIn(dir);
                         // A symbolic link from the image path to the copied message file.
                         std::filesystem::create_symlink("addin/msg_user.txt", dir / "out.png");
                     }},
        // The image is saved at the end: what stops the save is found first.
        BadInputCase{"ImageFolderMissing",
                     {"+vlr_save_image_path=missing/out.png"},
                     nullptr,
                     1,
                     "cannot save the image missing/out.png: its folder missing does not exist"},
        BadInputCase{"ImageFolderIsAFile",
                     {"+vlr_save_image_path=model.gltf/out.png"},
                     nullptr,
                     1,
                     "cannot save the image model.gltf/out.png: its folder model.gltf is not a folder"},
        BadInputCase{"ImageNotPng",
                     {"+vlr_save_image_path=out.jpg"},
                     nullptr,
                     1,
                     "the image is always saved as PNG: its file name must end in .png, not 'out.jpg'"},
        BadInputCase{"BufferIsAFolder",
                     {},
                     nullptr,
                     1,
                     "folder.bin : not a regular file",
                     [](const std::filesystem::path& dir) {
                         // The buffer URI names folder.bin.
                         triangleWithExternalBuffer(dir, "folder.bin");
                         // A folder exists under that name, so the name is found but is not a
                         // regular file.
                         std::filesystem::create_directory(dir / "folder.bin");
                     }},
        BadInputCase{"TooManyTriangles",
                     {},
                     R"({"asset": {"version": "2.0"}, "scenes": [{"nodes": [0]}], "nodes": [{"mesh": 0}],
                         "accessors": [{"componentType": 5126, "count": 16777215, "type": "VEC3"}],
                         "meshes": [{"primitives": [{"attributes": {"POSITION": 0}}]}]})",
                     1,
                     "model too large for the host: it expands to more than 5000000 triangles"},
        // Refused from the accessors' counts before a buffer is read: every
        // use of a mesh counted, a node's and a GPU instance's, one triangle
        // beyond the limit; the buffer is missing, or shorter than it says.
        BadInputCase{"TooManyTrianglesInUses",
                     {},
                     R"({"asset": {"version": "2.0"}, "scenes": [{"nodes": [0, 1, 2, 3, 4]}],
                         "nodes": [{"mesh": 0}, {"mesh": 0}, {"mesh": 0}, {"mesh": 0},
                                   {"mesh": 0, "children": [5]}, {"mesh": 1}],
                         "buffers": [{"byteLength": 36000000, "uri": "missing.bin"}],
                         "bufferViews": [{"buffer": 0, "byteLength": 36000000}],
                         "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3000000, "type": "VEC3"},
                                       {"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3"}],
                         "meshes": [{"primitives": [{"attributes": {"POSITION": 0}}]},
                                    {"primitives": [{"attributes": {"POSITION": 1}, "mode": 5}]}]})",
                     1,
                     "model too large for the host: it expands to more than 5000000 triangles"},
        BadInputCase{"TooManyTrianglesInGpuInstances",
                     {},
                     R"({"asset": {"version": "2.0"}, "extensionsUsed": ["EXT_mesh_gpu_instancing"],
                         "scenes": [{"nodes": [0, 1]}],
                         "nodes": [{"mesh": 0, "extensions": {"EXT_mesh_gpu_instancing":
                                                              {"attributes": {"TRANSLATION": 1}}}},
                                   {"mesh": 1}],
                         "buffers": [{"byteLength": 1200000, "uri": "short.bin"}],
                         "bufferViews": [{"buffer": 0, "byteLength": 1200000}],
                         "accessors": [{"bufferView": 0, "componentType": 5126, "count": 150, "type": "VEC3"},
                                       {"bufferView": 0, "componentType": 5126, "count": 100000, "type": "VEC3"},
                                       {"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3"}],
                         "meshes": [{"primitives": [{"attributes": {"POSITION": 0}}]},
                                    {"primitives": [{"attributes": {"POSITION": 2}}]}]})",
                     1,
                     "model too large for the host: it expands to more than 5000000 triangles",
                     [](const std::filesystem::path& dir) {
                         // short.bin holds 12 bytes where the buffer claims 1200000. The count is
                         // still refused from the accessors alone: mesh 0's 150 positions give 50
                         // triangles, drawn at 100000 instance translations for 5000000, and node
                         // 1's triangle makes 5000001.
                         writeText(dir / "short.bin", std::string(12, '\0'));
                     }},
        BadInputCase{"TooManyNodes",
                     {},
                     nullptr,
                     1,
                     "it expands to more than 250000 models and surfaces",
                     [](const std::filesystem::path& dir) {
                         // Neither list uses a mesh, so only the count of nodes can end the run.
                         std::string nodes, roots;
                         // i runs from 0 to 250000 inclusive, giving 250001 empty nodes, one more
                         // than the 250000 in the message.
                         for (int i = 0; i <= 250000; ++i) {
                             // Every node after the first is preceded by a comma, which keeps the
                             // arrays valid JSON.
                             nodes += i ? ",{}" : "{}";
                             // Each node is also listed as a root of scene 0, so every one of them
                             // is reached.
                             roots += (i ? "," : "") + std::to_string(i);
                         }
                         // The model has no buffers, accessors or meshes at all.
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
        // Just beyond: the message tells the value from the limit.
        BadInputCase{
            "TriangleJustBeyondTheExtent",
            {},
            R"({"asset": {"version": "2.0"}, "scenes": [{"nodes": [0]}],
                         "nodes": [{"mesh": 0, "translation": [100000000.001, 0, 0]}], )" TRIANGLE_MESH "}",
            1,
            "a vertex lies 100000000001 mm from the origin; the renderer takes models within 1e+11 mm"},
        // Below what any view resolves beyond the renderer's near plane.
        BadInputCase{"TriangleOf1eMinus41Metres",
                     {},
                     R"({"asset": {"version": "2.0"}, "scenes": [{"nodes": [0]}],
                         "nodes": [{"mesh": 0, "scale": [1e-41, 1e-41, 1e-41]}], )" TRIANGLE_MESH "}",
                     1,
                     "model too small for the renderer: it is 1e-38 mm across; no view shows it, as the "
                     "renderer shows nothing nearer to the eye than its near plane (0.001 mm), where its "
                     "numbers step by 1.14e-10 mm, and a model keeps its shape only 6.821210263296962e-10 "
                     "mm across or more"},
        BadInputCase{
            "SampleWithAVertexAt1e30MetresAndNoCamera",
            {},
            nullptr,
            1,
            // The float nearest 1e30, in millimetres.
            "a vertex lies 1.0000000150474662e+33 mm from the origin; the renderer takes models within "
            "1e+11 mm",
            [](const std::filesystem::path& dir) {
                // The sample model and its binary file both come from the source tree.
                const std::filesystem::path examples =
                    std::filesystem::path(VLR_TEST_SOURCE_DIR) / "examples";
                std::ifstream gltfFile(examples / "workbench.gltf", std::ios::binary);
                // The sample's glTF is read whole, as text.
                std::string gltf(std::istreambuf_iterator<char>(gltfFile), {});
                // The comma is part of the pattern, so erasing it leaves the surrounding JSON
                // valid.
                const std::string camera = "\"camera\": 0,";
                // If the sample no longer holds this exact text, the ASSERT stops the lambda and
                // fails the case, rather than going on with a model that still has its camera.
                ASSERT_NE(gltf.find(camera), std::string::npos);
                gltf.erase(gltf.find(camera), camera.size());
                // The edited model is written beside the binary file written at 518.
                writeText(dir / "model.gltf", gltf);
                // The first vertex of the first mesh's positions.
                std::ifstream binFile(examples / "workbench.bin", std::ios::binary);
                // The sample's binary file is read whole.
                std::string bin(std::istreambuf_iterator<char>(binFile), {});
                // The float nearest 1e30 is 1.0000000150474662e30. At 1000 mm per metre this gives
                // the 1.0000000150474662e+33 mm in the message.
                const float far = 1e30f;
                // The float's bytes are copied in the machine's own order over the first four
                // bytes of the buffer, the first position's x.
                std::memcpy(bin.data(), &far, sizeof far);
                // Written beside the model under the sample's own file name.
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
                         // A FIFO with no writer stands where the environment image should be.
                         mkfifo((dir / "sky.hdr").c_str(), 0600);
                     }},
        BadInputCase{"UndecodableEnvironmentImage",
                     {"--environment", "sky.png"},
                     nullptr,
                     1,
                     "cannot read environment image sky.png: not a PNG, JPEG, BMP or HDR image",
                     [](const std::filesystem::path& dir) {
                         // A 13-byte text file under a .png name, so the name says PNG but the
                         // content is not an image.
                         writeText(dir / "sky.png", "not a picture");
                     }},
        BadInputCase{"TruncatedEnvironmentImage",
                     {"--environment", "sky.hdr"},
                     nullptr,
                     1,
                     "cannot read environment image sky.hdr: its HDR pixel data ends early",
                     [](const std::filesystem::path& dir) {
                         // The bytes given stop before the image's pixel data does, as the
                         // expected message states.
                         writeHdr(dir / "sky.hdr", 16, 8, {2, 2, 0, 16, 0x82, 0x10});
                     }},
        BadInputCase{"ZeroRunInEnvironmentImage",
                     {"--environment", "sky.hdr"},
                     nullptr,
                     1,
                     "its HDR scanline 0 holds a run of length 0",
                     [](const std::filesystem::path& dir) {
                         // The bytes given hold a run of length 0 in scanline 0, as the expected
                         // message states.
                         writeHdr(dir / "sky.hdr", 16, 8, {2, 2, 0, 16, 0, 0, 0, 0, 0, 0, 0, 0});
                     }},
        // A short time limit: the run must end long before it.
        BadInputCase{"UiScriptIsANamedPipe",
                     {"--ui-script", "answers.txt", "--timeout", "3"},
                     nullptr,
                     1,
                     "cannot read the UI script answers.txt: not a regular file",
                     [](const std::filesystem::path& dir) {
                         // If the host opened this FIFO for reading it would wait for a writer.
                         // The 3 s limit bounds that wait, yet the case expects status 1 and the
                         // not-a-regular-file message, not status 4.
                         mkfifo((dir / "answers.txt").c_str(), 0600);
                     }},
        BadInputCase{"UiScriptIsAFolder",
                     {"--ui-script", "answers.txt"},
                     nullptr,
                     1,
                     "cannot read the UI script answers.txt: not a regular file",
                     [](const std::filesystem::path& dir) {
                         // A folder stands where the UI script should be.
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
    // Becomes the test's name, so it must be unique and hold only letters, digits and underscores.
    const char* name;
    // Adds the texture to the model (and its file to the folder).
    int (*texture)(GltfBuilder& builder, const std::filesystem::path& dir);
    // Matched as a substring of standard error, where the warning appears.
    const char* message;
};

// Lets gtest print a case by its name in failure output.
std::ostream& operator<<(std::ostream& out, const BadTextureCase& c)
{
    return out << c.name;
}

// Has no state of its own; each case builds its own folder and model.
class BadTextureTest : public ::testing::TestWithParam<BadTextureCase> {};

TEST_P(BadTextureTest, WarnsAndRendersWithoutIt)
{
    const BadTextureCase& c = GetParam();
    // The profile sits inside this folder, and the image is written into it too.
    TemporaryDirectory dir;
    // This folder is passed as TMPDIR, so files the host leaves there can be seen.
    TemporaryDirectory temporary;
    GltfBuilder builder;
    // c.texture creates its file, if any, and returns the texture index that the material takes.
    // It runs before builder.write, so the model and the file are both in place before the run.
    const int material = builder.material("label", {1, 1, 1}, 0.0, 1.0, c.texture(builder, dir.path()));
    builder.node("part", -1, builder.quadMesh("quad", 0.5, material));
    builder.write(dir / "model.gltf");
    // Three iterations are enough to finish a render and save the image.
    const RunResult run = runHost({"--profile", (dir / "profile").string(), "--size", "64x48", "--iterations",
                                   "3", "--timeout", "60", "model.gltf", "out.png"},
                                  dir.path(), {{"TMPDIR", temporary.path().string()}});
    // A texture that cannot be read costs only that texture; the run still succeeds.
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    // A 64-pixel-wide PNG shows the render went on and saved a full image despite the warning.
    EXPECT_EQ(readPicture(dir / "out.png").width, 64);
    // The working folder is not compared, because the image and the profile are written into it.
    // Only TMPDIR must stay empty.
    EXPECT_TRUE(listing(temporary.path()).empty());
}

// The last argument names each test after its case, so the names must be unique valid identifiers.
INSTANTIATE_TEST_SUITE_P(Cases, BadTextureTest,
                         ::testing::Values(
                             BadTextureCase{"Missing",
                                            [](GltfBuilder& b, const std::filesystem::path&) {
                                                // gone.png is never created.
                                                return b.texture("gone.png");
                                            },
                                            "gone.png' not found"},
                             BadTextureCase{"NamedPipe",
                                            [](GltfBuilder& b, const std::filesystem::path& dir) {
                                                // A FIFO with no writer stands under the texture's
                                                // name.
                                                mkfifo((dir / "pipe.png").c_str(), 0600);
                                                return b.texture("pipe.png");
                                            },
                                            "pipe.png': not a regular file; the surface renders without it"},
                             BadTextureCase{"Folder",
                                            [](GltfBuilder& b, const std::filesystem::path& dir) {
                                                // A folder stands under the texture's name.
                                                std::filesystem::create_directory(dir / "folder.png");
                                                return b.texture("folder.png");
                                            },
                                            "folder.png': not a regular file"},
                             BadTextureCase{"Undecodable",
                                            [](GltfBuilder& b, const std::filesystem::path& dir) {
                                                // Text under a .png name, so it cannot be decoded as
                                                // an image.
                                                writeText(dir / "bad.png", "not a picture");
                                                return b.texture("bad.png");
                                            },
                                            "bad.png': not a PNG, JPEG, BMP or HDR image"},
                             BadTextureCase{
                                 "TruncatedPng",
                                 [](GltfBuilder& b, const std::filesystem::path& dir) {
                                     // The example label is a real PNG, so only the cut makes it
                                     // fail.
                                     std::ifstream label(std::filesystem::path(VLR_TEST_SOURCE_DIR) /
                                                             "examples" / "workbench_label.png",
                                                         std::ios::binary);
                                     const std::string png(std::istreambuf_iterator<char>(label), {});
                                     // The first half of the file keeps the PNG header, but its
                                     // image data stops partway.
                                     writeText(dir / "cut.png", png.substr(0, png.size() / 2));
                                     return b.texture("cut.png");
                                 },
                                 "cut.png': the image cannot be decoded"},
                             BadTextureCase{"TruncatedHdr",
                                            [](GltfBuilder& b, const std::filesystem::path& dir) {
                                                // The bytes given end before the pixel data does, as
                                                // the expected message states.
                                                writeHdr(dir / "light.hdr", 16, 8, {2, 2, 0, 16, 0x90});
                                                return b.texture("light.hdr");
                                            },
                                            "light.hdr': its HDR pixel data ends early"},
                             // A PNG header for 16384 x 16384 pixels.
                             BadTextureCase{
                                 "TooManyPixels",
                                 [](GltfBuilder& b, const std::filesystem::path& dir) {
                                     // The length 33 is given explicitly because the literal holds
                                     // NUL bytes, and constructing from the char pointer alone
                                     // would stop at the first one. 16384 × 16384 = 268435456
                                     // pixels, four times the 67108864 limit.
                                     writeText(dir / "huge.png",
                                               std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x40\0\0\0\x40"
                                                           "\0\x08\x02\0\0\0\0\0\0\0",
                                                           33));
                                     // Only the header is present, so the pixel count must be
                                     // judged before any pixel data is read.
                                     return b.texture("huge.png");
                                 },
                                 "its 16384 x 16384 pixels are more than the 67108864 the host accepts"},
                             BadTextureCase{"AbsolutePath",
                                            [](GltfBuilder& b, const std::filesystem::path& dir) {
                                                // The file exists and is a readable PNG, so only the
                                                // absolute form of the URI can make it fail.
                                                writeText(dir / "label.png", exampleLabelPng());
                                                // The absolute path of a file inside the model's own
                                                // folder.
                                                return b.texture((dir / "label.png").string());
                                            },
                                            "label.png': vlr_host does not read absolute paths"},
                             BadTextureCase{"FileUri",
                                            [](GltfBuilder& b, const std::filesystem::path& dir) {
                                                // The same readable PNG as in the absolute-path
                                                // case, so only the URI's form differs.
                                                writeText(dir / "label.png", exampleLabelPng());
                                                return b.texture("file://" + (dir / "label.png").string());
                                            },
                                            "label.png': vlr_host does not read file: URIs"},
                             BadTextureCase{"UndecodableEmbedded",
                                            [](GltfBuilder& b, const std::filesystem::path&) {
                                                // The image's bytes are stored inside the model and
                                                // declared image/png, so no file is involved.
                                                const std::string bytes = "not a picture";
                                                // The message calls it "embedded image", since there
                                                // is no file name to show.
                                                return b.embeddedTexture({bytes.begin(), bytes.end()},
                                                                         "image/png");
                                            },
                                            "embedded image: not a PNG, JPEG, BMP or HDR image"}),
                         [](const ::testing::TestParamInfo<BadTextureCase>& info) {
                             // The case's name becomes the test's name.
                             return info.param.name;
                         });

// Numbers a model holds that glTF or the renderer does not take: each ends
// the run naming what holds it, or is replaced or left out with a warning
// that says so. Each case spoils one thing of a plain scene: a 1 m box seen
// by the file's camera and lit by a point light.
void plainScene(GltfBuilder& builder)
{
    // The box node is a root of the scene, since its parent argument is -1, as in the other
    // builders here.
    builder.node("box", -1,
                 builder.boxMesh("box", {1.0, 1.0, 1.0}, builder.material("white", {0.8, 0.8, 0.8})));
    // The file's own camera, which the camera cases spoil one value at a time.
    builder.camera({0.9, 0.9, 3.0}, 40.0);
    // An intensity the cases find in the JSON.
    builder.light("point", {1.0, 2.0, 3.0}, {0.0, 0.0, 0.0}, 1234.5);
}

// Element `index`, component `component` of the box's attribute.
float& boxValue(GltfBuilder& builder, const char* attribute, std::size_t index, int component)
{
    // Everything below reads and writes the builder's model through this reference, so a change
    // made here is what builder.write later writes.
    tinygltf::Model& model = builder.model();
    // attributes.at throws std::out_of_range if the box's first primitive lacks the attribute.
    const tinygltf::Accessor& accessor =
        model.accessors[model.meshes[0].primitives[0].attributes.at(attribute)];
    const tinygltf::BufferView& view = model.bufferViews[accessor.bufferView];
    // The number of components per element: 3 for VEC3, 2 for VEC2.
    const int components = tinygltf::GetNumComponentsInType(accessor.type);
    // Assumes the attribute holds floats, stored tightly (no byte stride) in buffer 0.
    auto* values =
        reinterpret_cast<float*>(model.buffers[0].data.data() + view.byteOffset + accessor.byteOffset);
    // For example, POSITION at kFrontVertex with component 2 is float 20 × 3 + 2 = 62. The caller
    // gets a reference to that float, so assigning to it edits the buffer.
    return values[index * components + component];
}

// The box's front (+Z) face, in view and lit, starts at this vertex.
constexpr std::size_t kFrontVertex = 20;

// Triangles appended to the box's.
void addBoxTriangles(GltfBuilder& builder, const std::vector<std::uint32_t>& extra)
{
    // Builds a new index list from the old one plus `extra`, and points the box's primitive at it.
    tinygltf::Model& model = builder.model();
    tinygltf::Primitive& primitive = model.meshes[0].primitives[0];
    const tinygltf::Accessor& old = model.accessors[primitive.indices];
    // Reads the old indices as 32-bit values from the start of their buffer view.
    const auto* first = reinterpret_cast<const std::uint32_t*>(model.buffers[0].data.data() +
                                                               model.bufferViews[old.bufferView].byteOffset);
    // Copies the old accessor's count of indices, i.e. every triangle the box already has.
    std::vector<std::uint32_t> indices(first, first + old.count);
    indices.insert(indices.end(), extra.begin(), extra.end());
    tinygltf::BufferView view;
    view.buffer = 0;
    // The new view starts at the buffer's current end, so no earlier data moves.
    view.byteOffset = model.buffers[0].data.size();
    // Four bytes per index; for example, the box's indices plus 6 more.
    view.byteLength = indices.size() * sizeof(std::uint32_t);
    const auto* bytes = reinterpret_cast<const unsigned char*>(indices.data());
    // The bytes are appended to buffer 0, so its size grows to match the new view.
    model.buffers[0].data.insert(model.buffers[0].data.end(), bytes, bytes + view.byteLength);
    model.bufferViews.push_back(view);
    // A copy of the old accessor keeps its component type and everything else, apart from what
    // changes below.
    tinygltf::Accessor accessor = old;
    // Refers to the view just appended.
    accessor.bufferView = static_cast<int>(model.bufferViews.size()) - 1;
    // The new count includes the extra indices.
    accessor.count = indices.size();
    model.accessors.push_back(accessor);
    // The primitive now uses the new accessor. The old view and accessor stay in the model.
    primitive.indices = static_cast<int>(model.accessors.size()) - 1;
}

// Describes one spoiled value in the plain scene, with the run's expected outcome.
struct BadNumberCase {
    // The case's name, which also becomes the test's name.
    const char* name;
    // Changes the builder's model after plainScene has built it and before it is written.
    void (*spoil)(GltfBuilder& builder);
    // Edits the written JSON, for what the writer cannot write; may be null.
    void (*edit)(std::string& json);
    // 0 means the run warns and renders; 1 means it refuses the model.
    int exitCode;
    // On standard error; empty: no warning at all.
    const char* message;
    // The picture is the plain scene's.
    bool plainPicture;
};

// Lets gtest print a case by its name in failure output.
std::ostream& operator<<(std::ostream& out, const BadNumberCase& c)
{
    return out << c.name;
}

// Shares one reference render of the unspoiled scene among all the cases.
class BadNumberTest : public ::testing::TestWithParam<BadNumberCase> {
protected:
    // Used both by the reference render and by each case, so both run the host the same way.
    static RunResult render(const std::filesystem::path& dir, GltfBuilder& builder,
                            void (*edit)(std::string&))
    {
        // The builder writes the model first; any edit works on the JSON text as written.
        builder.write(dir / "model.gltf");
        if (edit) {
            // The model was just written, so the file exists and the dereference holds.
            std::string json = *contentOf(dir / "model.gltf");
            edit(json);
            // The edited text replaces the model in place.
            writeText(dir / "model.gltf", json);
        }
        // The same options as the reference render, so the pictures differ only by the spoiled
        // value.
        return runHost({"--profile", (dir / "profile").string(), "--size", "64x48", "--iterations", "3",
                        "--timeout", "60", "model.gltf", "out.png"},
                       dir);
    }

    // gtest runs this once, before the suite's first case.
    static void SetUpTestSuite()
    {
        // The reference render gets its own folder, removed when the function returns.
        const TemporaryDirectory dir;
        GltfBuilder builder;
        plainScene(builder);
        const RunResult run = render(dir.path(), builder, nullptr);
        // Uses ASSERT, so a reference render that fails or warns stops here, before s_plain is
        // set.
        ASSERT_EQ(run.exitCode, 0) << run.err;
        // The plain scene must draw no warning at all, so a warning in a case comes from its
        // spoiled value.
        ASSERT_EQ(run.err.find("warning"), std::string::npos) << run.err;
        // The reference picture for every case with plainPicture set.
        s_plain = readPicture(dir / "out.png");
    }

    // Set once by SetUpTestSuite and then only read by the cases.
    static inline Picture s_plain;
};

// Replaces a number of the scene, as the writer writes it, at its one place.
void replaceWritten(std::string& json, const std::string& written, const std::string& by)
{
    // The written number must appear in the JSON.
    ASSERT_NE(json.find(written), std::string::npos);
    // The first and last match must be at the same place, i.e. the number appears exactly once.
    // For example, 1234.5 is written only as the light's intensity, so no other value gets edited.
    ASSERT_EQ(json.find(written), json.rfind(written));
    // Replaces the text in place; the replacement need not be a number, for example "\"bright\""
    // or null.
    json.replace(json.find(written), written.size(), by);
}

TEST_P(BadNumberTest, EndsOrWarnsNamingWhatHoldsIt)
{
    // Each case starts from the same plain scene as the reference render.
    const BadNumberCase& c = GetParam();
    TemporaryDirectory dir;
    GltfBuilder builder;
    plainScene(builder);
    // The case's change is made on the builder's model before anything is written.
    c.spoil(builder);
    // Any edit is applied to the JSON after it is written.
    const RunResult run = render(dir.path(), builder, c.edit);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    // An empty message means the run must show no warning at all, not merely no particular text.
    if (*c.message)
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    else
        EXPECT_EQ(run.err.find("warning"), std::string::npos) << run.err;
    // The image exists exactly when the run succeeds, so a refused model leaves no image.
    EXPECT_EQ(std::filesystem::exists(dir / "out.png"), c.exitCode == 0);
    // A plainPicture case is compared pixel for pixel with the reference.
    if (c.plainPicture) {
        // Only a successful run has a picture to compare.
        ASSERT_EQ(c.exitCode, 0);
        // Pixels must match exactly, so a replaced value must give the same result as the
        // unspoiled scene.
        EXPECT_TRUE(readPicture(dir / "out.png").rgb == s_plain.rgb);
    }
}

// Each case spoils one value of the plain scene; the last argument names the tests after their
// cases.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadNumberTest,
    ::testing::Values(
        BadNumberCase{
            "PositionNotANumber",
            [](GltfBuilder& b) { boxValue(b, "POSITION", kFrontVertex, 0) = std::nanf(""); }, nullptr, 1,
            "malformed model: mesh 'box' primitive 0: a vertex position is not a finite number (nan)", false},
        BadNumberCase{
            "PositionInfinite", [](GltfBuilder& b) { boxValue(b, "POSITION", kFrontVertex, 2) = -INFINITY; },
            nullptr, 1,
            "malformed model: mesh 'box' primitive 0: a vertex position is not a finite number (-inf)",
            false},
        // Replaced by the face's own normal, as the box had it.
        BadNumberCase{
            "NormalsNotFinite",
            [](GltfBuilder& b) {
                // The x of vertex 20's normal becomes NaN.
                boxValue(b, "NORMAL", kFrontVertex, 0) = std::nanf("");
                // The z of vertex 22's normal becomes +inf, making the two normals the message
                // counts.
                boxValue(b, "NORMAL", kFrontVertex + 2, 2) = INFINITY;
            },
            nullptr, 0,
            "vlr_host: warning: mesh 'box' primitive 0: 2 normals are not finite; replaced by the normal of "
            "the faces around the vertex",
            true},
        // The box has no texture to show them.
        BadNumberCase{
            "TextureCoordinateNotFinite",
            [](GltfBuilder& b) { boxValue(b, "TEXCOORD_0", kFrontVertex, 1) = std::nanf(""); }, nullptr, 0,
            "vlr_host: warning: mesh 'box' primitive 0: 1 texture coordinate pair is not finite; replaced "
            "by (0, 0)",
            true},
        BadNumberCase{
            "LightIntensityNegative", [](GltfBuilder& b) { b.model().lights[0].intensity = -5000; }, nullptr,
            0,
            "vlr_host: warning: light 0 ('point light 0'): its intensity is -5000, where glTF takes a "
            "number of 0 or more; ignored",
            false},
        BadNumberCase{
            "LightIntensityAString", [](GltfBuilder&) {},
            [](std::string& json) { replaceWritten(json, "1234.5", "\"bright\""); }, 0,
            "light 0 ('point light 0'): its intensity is a string, where glTF takes a number of 0 or more; "
            "ignored",
            false},
        // As a NaN is written.
        BadNumberCase{
            "LightIntensityNull", [](GltfBuilder&) {},
            [](std::string& json) { replaceWritten(json, "1234.5", "null"); }, 0,
            "light 0 ('point light 0'): its intensity is null, where glTF takes a number of 0 or more; "
            "ignored",
            false},
        BadNumberCase{
            "LightColourNegative",
            [](GltfBuilder& b) {
                // The green component is negative, so the colour is ignored with a warning.
                b.model().lights[0].color = {1.0, -0.5, 1.0};
            },
            nullptr, 0,
            "light 0 ('point light 0'): its colour is [1, -0.5, 1], where glTF takes three numbers of 0 or "
            "more; ignored",
            false},
        BadNumberCase{
            "SpotConeWiderThanAHalfTurn",
            [](GltfBuilder& b) {
                // The light becomes a spot, so the cone angle applies.
                b.model().lights[0].type = "spot";
                // 2 radians is more than pi/2 (about 1.5708).
                b.model().lights[0].spot.outerConeAngle = 2.0;
            },
            nullptr, 0,
            "light 0 ('point light 0'): its spot's outer cone angle is 2, where glTF takes more than 0 and "
            "at most pi/2; ignored",
            false},
        // Each within single precision, their product (in W/sr) not.
        BadNumberCase{
            "LightPowerBeyondTheRenderersRange",
            [](GltfBuilder& b) {
                // Only red is larger than 1.
                b.model().lights[0].color = {4.0, 1.0, 1.0};
                // 683e38 cd at 683 lm/W is 1e38 W/sr, and times red's 4 it is 4e38, past the
                // 3.4028234663852886e+38 the message names.
                b.model().lights[0].intensity = 683e38;
            },
            nullptr, 1,
            "malformed model: light 0 ('point light 0')'s colour times intensity lies beyond the renderer's "
            "number range (4e+38 W/sr; it takes at most 3.4028234663852886e+38)",
            false},
        // The writer leaves a 0 out.
        BadNumberCase{
            "CameraWithoutFieldOfView",
            [](GltfBuilder& b) { b.model().cameras[0].perspective.yfov = 0.4321; },
            [](std::string& json) { replaceWritten(json, "0.4321", "0"); }, 0,
            "vlr_host: warning: the file's camera 0: its yfov is 0, where glTF takes more than 0 and less "
            "than pi; a view framing the model is used",
            false},
        BadNumberCase{
            "CameraFieldOfViewOfAHalfTurn",
            [](GltfBuilder& b) { b.model().cameras[0].perspective.yfov = 3.141592653589793; }, nullptr, 0,
            "the file's camera 0: its yfov is 3.141592653589793, where glTF takes more than 0 and less than "
            "pi",
            false},
        BadNumberCase{
            "OrthographicCameraOfNoHeight",
            [](GltfBuilder& b) {
                // The camera is changed in place, so the scene keeps referring to camera 0.
                tinygltf::Camera& camera = b.model().cameras[0];
                camera.type = "orthographic";
                // Value-initialised, so ymag starts at 0; it is the only field left out of range.
                camera.orthographic = {};
                camera.orthographic.xmag = 1.0;
                camera.orthographic.znear = 0.01;
                // xmag, znear and zfar are set to valid values, so only ymag is reported.
                camera.orthographic.zfar = 100.0;
            },
            nullptr, 0,
            "the file's camera 0: its ymag is 0, where glTF takes a number other than 0; a view framing "
            "the model is used",
            false},
        // Corners on a line, in floats not quite, and at one point: as a
        // model without triangles.
        BadNumberCase{"NoTriangleWithArea",
                      [](GltfBuilder& b) {
                          // The positions are later drawn as triangles, three at a time, with no
                          // indices.
                          std::vector<float> line;
                          // Points are taken in threes: t = (1, 2, 3) on a line, t = (7, 5, 3)
                          // also on it, and t = (2, 2, 2) three times the same point.
                          for (float t : {1.0f, 2.0f, 3.0f, 7.0f, 5.0f, 3.0f, 2.0f, 2.0f, 2.0f})
                              line.insert(line.end(), {0.1f * t, 0.2f * t, 0.3f * t});
                          tinygltf::Primitive& primitive = b.model().meshes[0].primitives[0];
                          // Clears the primitive, dropping its indices, normals, texture
                          // coordinates and material.
                          primitive = {};
                          primitive.mode = TINYGLTF_MODE_TRIANGLES;
                          // floatAccessor returns the index of a new float accessor over these
                          // positions.
                          primitive.attributes["POSITION"] = b.floatAccessor(line, TINYGLTF_TYPE_VEC3);
                      },
                      nullptr, 0, "vlr_host: warning: the model has no triangles to show", false},
        // As CAD tessellations hold them: nothing changes.
        BadNumberCase{"AFewTrianglesWithoutArea",
                      [](GltfBuilder& b) {
                          // Adds two triangles without area: (20, 20, 20), a single point, and
                          // (21, 21, 22), with two equal corners. The expected result is no
                          // warning and the plain picture.
                          addBoxTriangles(b, {kFrontVertex, kFrontVertex, kFrontVertex, kFrontVertex + 1,
                                              kFrontVertex + 1, kFrontVertex + 2});
                      },
                      nullptr, 0, "", true}),
    [](const ::testing::TestParamInfo<BadNumberCase>& info) { return info.param.name; });

TEST(BadInputTest, MissingModelFileIsNamed)
{
    TemporaryDirectory dir;
    // Run without --profile, in an empty folder.
    const RunResult run = runHost({"--size", "64x48", "absent.gltf", "out.png"}, dir.path());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("absent.gltf: no such file"), std::string::npos) << run.err;
    // The failed run creates nothing in the working folder.
    EXPECT_TRUE(listing(dir.path()).empty());
}

// A URI names a file beside the model: a file of that name in the working
// folder is not read in its place.
TEST(BadInputTest, AModelsBufferIsReadOnlyFromTheModelsFolder)
{
    TemporaryDirectory dir;
    // The model lives in a subfolder, with a buffer URI relative to that subfolder.
    std::filesystem::create_directory(dir / "models");
    triangleWithExternalBuffer(dir / "models", "triangle.bin");
    // A file of the same name in the working folder must not stand in for the missing buffer.
    writeText(dir / "triangle.bin", std::string(48, '\0'));
    const std::vector<std::string> arguments = {
        "--profile", (dir / "profile").string(), "--size", "64x48", "--iterations", "2", "--timeout",
        "60",        "models/model.gltf",        "out.png"};
    // The first run fails, because models/triangle.bin does not exist.
    const RunResult missing = runHost(arguments, dir.path());
    EXPECT_EQ(missing.exitCode, 1) << missing.err;
    // The message gives the model's path and then, on an indented second line, the file that was
    // not found.
    EXPECT_NE(missing.err.find("cannot read model models/model.gltf\n  File not found : triangle.bin"),
              std::string::npos)
        << missing.err;
    // No image is written when the model cannot be read.
    EXPECT_FALSE(std::filesystem::exists(dir / "out.png"));

    // Moving the same file beside the model is the only change between the two runs.
    std::filesystem::rename(dir / "triangle.bin", dir / "models" / "triangle.bin");
    // The same command now succeeds, showing the buffer is found beside the model.
    const RunResult beside = runHost(arguments, dir.path());
    EXPECT_EQ(beside.exitCode, 0) << beside.err;
}

// Names, URIs and extension names are the file's: on the terminal they are
// cut and escaped as a quoted word is, so that none clears the screen or
// floods it.
TEST(BadInputTest, TextFromTheModelIsShownShortAndEscaped)
{
    // A raw escape byte opens the text, followed by 5000 x's.
    const std::string hostile = "\x1b[2J" + std::string(5000, 'x');
    const std::string hostileJson = "\\u001b[2J" + std::string(5000, 'x');
    // The expected display: the first 80 characters of the text, that is the escape, "[2J" and 76
    // x's, with the escape shown as \x1B, then "...".
    const std::string shown = "\\x1B[2J" + std::string(76, 'x') + "...";
    // Each entry gives a model, the expected status and the part of the message to find.
    const struct {
        const char* name;
        std::string model;  // "": the textured quad
        // 0 for the texture, which is only warned about; 1 for the others.
        int exitCode;
        // Matched as a substring of standard error.
        std::string message;
    } cases[] = {
        {"required extension",
         R"({"asset": {"version": "2.0"}, "extensionsRequired": [")" + hostileJson + R"("]})", 1,
         "it requires extension " + shown + ", which"},
        {"buffer URI",
         R"({"asset": {"version": "2.0"}, "buffers": [{"byteLength": 4, "uri": ")" + hostileJson + R"("}]})",
         1, "File not found : \\x1B[2Jxxxxxxxx"},
        {"node name",
         R"({"asset": {"version": "2.0"}, "scenes": [{"nodes": [0]}],
             "nodes": [{"name": ")" +
             hostileJson + R"(", "mesh": 0, "translation": [1e300, 0, 0]}], )" TRIANGLE_MESH "}",
         1, "node 0 ('" + shown + "') is placed"},
        {"texture URI", "", 0, "texture file '" + shown + "' not found"},
    };
    // Each entry runs in a fresh folder.
    for (const auto& c : cases) {
        TemporaryDirectory dir;
        // The texture case puts the raw text in the texture's file name through the builder, with
        // ".png" added.
        if (c.model.empty())
            quadWithTexture(dir.path(), hostile + ".png");
        else
            writeText(dir / "model.gltf", c.model);
        // Two iterations keep the one succeeding run short.
        const RunResult run = runHost({"--profile", (dir / "profile").string(), "--size", "64x48",
                                       "--iterations", "2", "--timeout", "60", "model.gltf", "out.png"},
                                      dir.path());
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name << ": " << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.name << ": " << run.err;
        // No raw escape byte may reach standard error, in any form the text takes.
        EXPECT_EQ(run.err.find('\x1b'), std::string::npos)
            << c.name << ": an escape byte reached the terminal";
        // Although the text is over 5000 characters, the whole of standard error stays under 2000
        // bytes.
        EXPECT_LT(run.err.size(), 2000u) << c.name << ": " << run.err;
    }
}

TEST(BadInputTest, UnknownCommandIsReported)
{
    // The model is a plain white quad, so only the unknown command can end the run.
    TemporaryDirectory dir;
    GltfBuilder builder;
    builder.node("part", -1, builder.quadMesh("quad", 0.5, builder.material("white", {1, 1, 1})));
    builder.write(dir / "model.gltf");
    // --press names a command that does not exist.
    const RunResult run = runHost({"--profile", (dir / "profile").string(), "--size", "64x48", "--press",
                                   "NoSuchButton", "model.gltf", "out.png"},
                                  dir.path());
    // Status 1, the same status as other refused input.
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
    // The FIFO is made before the run; if it cannot be made, the test stops here.
    ASSERT_EQ(::mkfifo((dir / "out.png").c_str(), 0600), 0);
    const RunResult run = runHost({"--profile", (dir / "profile").string(), "--size", "64x48", "--iterations",
                                   "2", "--timeout", "60", "model.gltf", "out.png"},
                                  dir.path());
    // Status 3, which the batch save failures here share.
    EXPECT_EQ(run.exitCode, 3) << run.err;
    // The message gives the image's absolute path and says what is there.
    EXPECT_NE(run.err.find("The image could not be saved to " + (dir / "out.png").string() +
                           ": a FIFO, not a regular file"),
              std::string::npos)
        << run.err;
    // The FIFO is neither replaced nor removed.
    EXPECT_TRUE(std::filesystem::is_fifo(dir / "out.png"));
}

// A batch image that cannot be written ends the run with 3 and the add-in's
// record saying why, in the system's words (with 1 before rendering when its
// folder cannot take it); the old image stays whole and
// no temporary file is left. The file-size limit is set as `ulimit -f` sets
// it, the signal it raises left at its default: the program must not die by
// it.
TEST(BadInputTest, AnImageThatCannotBeWrittenEndsWithThreeAndSaysWhy)
{
    const struct Case {
        // Shown by SCOPED_TRACE for each entry.
        const char* name;
        // The image path, relative to the working folder.
        std::string out;
        // Passed to runHost as the run's file-size limit. The entries that write no image use 0.
        std::uint64_t fileSizeLimit;
        // 3 when the save itself fails; 1 when the folder is found unusable before rendering.
        int exitCode;
        // May hold "{dir}", which is replaced at 1131 with the working folder's path.
        std::string message;
    } cases[] = {
        // The image takes about 40 KB; Log.txt and the captured output fit.
        {"full disk", "out.png", 16 * 1024, 3,
         "The renderer could not write \"{dir}/out.png\": File too large"},
        {"name too long", std::string(252, 'n') + ".png", 0, 3, "File name too long"},
        // A folder that cannot take the image is seen before anything renders.
        {"missing folder", "missing/out.png", 0, 1, "its folder {dir}/missing does not exist"},
        {"read-only folder", "ro/out.png", 0, 1, "its folder {dir}/ro cannot be written (Permission denied)"},
    };
    // Each entry gets its own folder, model and old image.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Permission checks do not hold back root.
        if (c.out.rfind("ro/", 0) == 0 && ::geteuid() == 0) continue;
        // A fresh folder for each entry.
        TemporaryDirectory dir;
        GltfBuilder builder;
        builder.node("part", -1, builder.quadMesh("quad", 0.5, builder.material("white", {1, 1, 1})));
        builder.write(dir / "model.gltf");
        // Every entry gets the ro folder, although only one entry writes into it.
        std::filesystem::create_directory(dir / "ro");
        // The old image sits at out.png in every entry, so each entry checks that it stays whole.
        std::ofstream(dir / "out.png") << "the old image";
        // Sets owner read and execute only, so no new file can be made in ro.
        std::filesystem::permissions(dir / "ro",
                                     std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        // A 512x384 image comes to about 40 KB of PNG, more than the 16 KB limit in the full-disk
        // entry.
        const RunResult run = runHost({"--profile", (dir / "profile").string(), "--size", "512x384",
                                       "--iterations", "2", "--timeout", "60", "model.gltf", c.out},
                                      dir.path(), {}, c.fileSizeLimit);
        // Write permission is restored right after the run, so the folder can be removed when dir
        // goes out of scope.
        std::filesystem::permissions(dir / "ro", std::filesystem::perms::owner_all);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        std::string message = c.message;
        // Only the first "{dir}" is replaced; each message holds at most one.
        if (const std::size_t at = message.find("{dir}"); at != std::string::npos)
            message.replace(at, 5, dir.path().string());
        EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
        // The old image is read back after every run, including the ones aimed at other paths.
        std::ifstream old(dir / "out.png");
        // The old file's whole text must still be there: no failed write may truncate or replace
        // it.
        EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(old), {}) == "the old image")
            << "the old image is whole";
        // No file with ".tmp" in its name may be left in the working folder.
        for (const std::string& entry : listing(dir.path()))
            EXPECT_EQ(entry.find(".tmp"), std::string::npos) << "a temporary file is left: " << entry;
    }
}

// A session that hangs before the image loop ends at the time limit, not
// long after it.
TEST(BadInputTest, TimeLimitHoldsWhenTheSessionHangs)
{
    TemporaryDirectory dir;
    GltfBuilder builder;
    builder.node("part", -1, builder.quadMesh("quad", 0.5, builder.material("white", {1, 1, 1})));
    builder.write(dir / "model.gltf");
    // A steady clock, so a change of the wall clock cannot distort the measured time.
    const auto start = std::chrono::steady_clock::now();
    // The hanging add-in keeps the session from ever ending by itself; the only limit is the 1 s
    // timeout.
    const RunResult run = runHost({"--profile", (dir / "profile").string(), "--addin", VLR_HANGING_ADDIN,
                                   "--timeout", "1", "model.gltf", "out.png"},
                                  dir.path());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Status 4 is the same status as the time-limit case in the table above.
    EXPECT_EQ(run.exitCode, 4) << run.err;
    // This message says the session itself had to be ended.
    EXPECT_NE(run.err.find("time limit of 1 s reached; the host session did not end by itself"),
              std::string::npos)
        << run.err;
    // 1 s of limit, 3 s of grace and 10 s of margin, for 14 s in total.
    EXPECT_LT(seconds, 1.0 + 3.0 + 10.0) << "the limit and its grace, with room for a loaded machine";
    // No process is left running in the working folder after the run.
    EXPECT_TRUE(processesWorkingIn(dir.path()).empty());
}

}  // namespace
}  // namespace host_test
