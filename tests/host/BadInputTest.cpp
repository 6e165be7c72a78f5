// End to end: what vlr_host does with input it cannot use. Every case ends
// with a clear message and its exit status, nothing crashes and nothing is
// left behind.
#include <gtest/gtest.h>

#include <fstream>

#include "HostTestSupport.h"

namespace host_test {
namespace {

struct BadInputCase {
    const char* name;
    std::vector<std::string> arguments;  // the model is model.gltf in the working folder
    const char* modelText;               // null: a valid one-part model
    int exitCode;
    const char* message;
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
        std::ofstream(dir / "model.gltf") << c.modelText;
    } else {
        GltfBuilder builder;
        builder.node("part", -1, builder.quadMesh("quad", 0.5, builder.material("white", {1, 1, 1})));
        builder.write(dir / "model.gltf");
    }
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
        BadInputCase{"ZeroSizeWindow", {"--size", "0x48"}, nullptr, 1, "zero size"},
        BadInputCase{"MissingEnvironmentImage",
                     {"--environment", "sky.hdr"},
                     nullptr,
                     1,
                     "cannot read environment image"},
        BadInputCase{"TimeLimit",
                     {"--iterations", "100000000", "--timeout", "0.3"},
                     nullptr,
                     4,
                     "time limit of 0.3 s reached before the add-in saved the image"},
        BadInputCase{"MissingAddIn",
                     {"--addin", "/nonexistent/vlr_creo.so"},
                     nullptr,
                     2,
                     "cannot load the add-in /nonexistent/vlr_creo.so"}),
    [](const ::testing::TestParamInfo<BadInputCase>& info) { return info.param.name; });

TEST(BadInputTest, MissingModelFileIsNamed)
{
    TemporaryDirectory dir;
    const RunResult run = runHost({"--size", "64x48", "absent.gltf", "out.png"}, dir.path());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("absent.gltf: no such file"), std::string::npos) << run.err;
    EXPECT_TRUE(listing(dir.path()).empty());
}

TEST(BadInputTest, MissingTextureWarnsAndTheRenderGoesOn)
{
    TemporaryDirectory dir;
    GltfBuilder builder;
    const int material = builder.material("label", {1, 1, 1}, 0.0, 1.0, builder.texture("gone.png"));
    builder.node("part", -1, builder.quadMesh("quad", 0.5, material));
    builder.write(dir / "model.gltf");
    const RunResult run = runHost({"--profile", (dir / "profile").string(), "--size", "64x48", "--iterations",
                                   "3", "--timeout", "60", "model.gltf", "out.png"},
                                  dir.path());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("gone.png' not found"), std::string::npos) << run.err;
    EXPECT_EQ(readPicture(dir / "out.png").width, 64);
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

}  // namespace
}  // namespace host_test
