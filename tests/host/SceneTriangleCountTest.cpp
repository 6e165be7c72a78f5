// The triangles of a model's scene told from its JSON before any buffer is
// read: counted as the scene building counts them, every use of a mesh
// included, and never more than the building would make.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>

#include "HostLimits.h"
#include "HostTestSupport.h"
#include "SceneTriangleCount.h"

namespace vlr_host {
namespace {

// A file of the members given, with accessors 0 to 4 holding 3, 9, 5, 2
// and 18446744073709551615 elements, and mesh 0 a list over accessor 0.
std::string model(const std::string& nodes, const std::string& meshes = "",
                  const std::string& rest = R"("scenes": [{"nodes": [0]}])")
{
    return R"({"asset": {"version": "2.0"},
               "accessors": [{"count": 3}, {"count": 9}, {"count": 5}, {"count": 2},
                             {"count": 18446744073709551615}],
               "meshes": [{"primitives": [{"attributes": {"POSITION": 0}}]})" +
           (meshes.empty() ? "" : ", " + meshes) + "], \"nodes\": [" + nodes + "], " + rest + "}";
}

// Mesh 1 with the one primitive.
std::string primitive(const std::string& text)
{
    return model(R"({"mesh": 1})", R"({"primitives": [)" + text + "]}");
}

// Mesh 1 shown by GPU instances with the attributes.
std::string instanced(const std::string& attributes)
{
    return model(
        R"({"mesh": 1, "extensions": {"EXT_mesh_gpu_instancing": {"attributes": )" + attributes + "}}}",
        R"({"primitives": [{"attributes": {"POSITION": 1}}]})");
}

// A chain of nodes, each the child of the one before, the last showing
// mesh 0.
std::string chain(std::size_t length)
{
    std::string nodes;
    for (std::size_t i = 0; i + 1 < length; ++i) nodes += R"({"children": [)" + std::to_string(i + 1) + "]},";
    return model(nodes + R"({"mesh": 0})");
}

constexpr std::size_t kBeyond = kMostTriangles + 1;

TEST(SceneTriangleCountTest, CountsAsTheSceneBuildingDoes)
{
    const struct {
        const char* what;
        std::string json;
        std::size_t triangles;
    } cases[] = {
        {"a list of positions", model(R"({"mesh": 0})"), 1},
        {"a list of indices", primitive(R"({"attributes": {"POSITION": 0}, "indices": 1})"), 3},
        {"a list's last odd indices", primitive(R"({"attributes": {"POSITION": 0}, "indices": 2})"), 1},
        {"a negative index accessor: positions",
         primitive(R"({"attributes": {"POSITION": 1}, "indices": -1})"), 3},
        {"a strip", primitive(R"({"attributes": {"POSITION": 2}, "mode": 5})"), 3},
        {"a fan", primitive(R"({"attributes": {"POSITION": 1}, "indices": 2, "mode": 6})"), 3},
        {"a strip of two", primitive(R"({"attributes": {"POSITION": 3}, "mode": 5})"), 0},
        {"points", primitive(R"({"attributes": {"POSITION": 1}, "mode": 0})"), 0},
        {"lines", primitive(R"({"attributes": {"POSITION": 1}, "mode": 1})"), 0},
        {"a line strip", primitive(R"({"attributes": {"POSITION": 1}, "mode": 3})"), 0},
        // The reader takes a mode that is no integer as the default, lists.
        {"a mode of 5.0", primitive(R"({"attributes": {"POSITION": 2}, "mode": 5.0})"), 1},
        {"no positions", primitive(R"({"attributes": {"NORMAL": 1}})"), 0},
        {"an attribute that names no accessor: left out by the reader",
         primitive(R"({"attributes": {"POSITION": 1, "NORMAL": "1"}})"), 0},
        {"two primitives", primitive(R"({"attributes": {"POSITION": 1}}, {"attributes": {"POSITION": 0}})"),
         4},
        {"a missing accessor", primitive(R"({"attributes": {"POSITION": 9}})"), 0},
        {"a missing mesh", model(R"({"mesh": 7})"), 0},
        // Every use of a mesh counts.
        {"three nodes", model(R"({"children": [1, 2], "mesh": 0}, {"mesh": 0}, {"mesh": 0})"), 3},
        {"GPU instances", instanced(R"({"TRANSLATION": 3, "SCALE": 3})"), 6},
        {"GPU instances that differ in number", instanced(R"({"TRANSLATION": 3, "SCALE": 2})"), 0},
        {"GPU instances of a missing accessor", instanced(R"({"ROTATION": 9})"), 0},
        {"GPU instances without attributes", instanced("{}"), 0},
        {"GPU instances beyond the model limit", instanced(R"({"TRANSLATION": 4})"), 0},
        // The default scene's roots, else the first scene's, else every node
        // that is no child.
        {"the default scene",
         model(R"({"mesh": 0}, {"mesh": 0}, {"children": [0, 1]}, {"mesh": 0})", "",
               R"("scenes": [{"nodes": [3]}, {"nodes": [2]}], "scene": 1)"),
         2},
        {"a default scene missing",
         model(R"({"mesh": 0}, {"mesh": 0})", "",
               R"("scenes": [{"nodes": [1]}, {"nodes": [0, 1]}], "scene": 5)"),
         1},
        {"no scenes", model(R"({"mesh": 0}, {"mesh": 0, "children": [0]}, {"mesh": 0})", "", R"("x": 0)"), 3},
        {"a node outside the scene", model(R"({"mesh": 0}, {"mesh": 0})"), 1},
        // Children are read up to the first that is no node number.
        {"a child list that breaks off", model(R"({"children": [1, "2", 2]}, {"mesh": 0}, {"mesh": 0})"), 1},
        // A tree that is none is refused once read; here it ends.
        {"a cycle", model(R"({"mesh": 0, "children": [1]}, {"mesh": 0, "children": [0]})"), 2},
        {"a node listed twice", model(R"({"children": [1, 1]}, {"mesh": 0})"), 1},
        {"the deepest level the building takes", chain(kDeepestNodeNesting), 1},
        {"below it", chain(kDeepestNodeNesting + 1), 0},
        // Counts from the file are held at the limit, however large.
        {"the largest count", primitive(R"({"attributes": {"POSITION": 4}})"), kBeyond},
        {"the largest strip", primitive(R"({"attributes": {"POSITION": 4}, "mode": 5})"), kBeyond},
        {"many uses of the largest",
         model(R"({"mesh": 1}, {"mesh": 1}, {"mesh": 1})",
               R"({"primitives": [{"attributes": {"POSITION": 4}}]})", R"("scenes": [{"nodes": [0, 1, 2]}])"),
         kBeyond},
        // What does not parse is the reader's to report.
        {"broken JSON", model(R"({"mesh": 0})").substr(0, 200), 0},
        {"no object", "[1, 2]", 0},
        {"meshes that are no array",
         R"({"accessors": [{"count": 3}], "meshes": {"primitives": []}, "nodes": [{"mesh": 0}]})", 0},
        // Members are found by their decoded names.
        {"escaped names", R"({"n\u006fdes": [{"mesh": 0}], "accessors": [{"count": 6}],
                              "meshes": [{"primitives": [{"attributes": {"POSITION": 0}}]}]})",
         2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sceneTriangleCount(c.json), c.triangles) << c.what << ": " << c.json;
}

TEST(SceneTriangleCountTest, CountsJustOverTheLimit)
{
    // A million triangles used five times, and one more.
    const std::string json =
        R"({"accessors": [{"count": 3000000}, {"count": 3}],
            "meshes": [{"primitives": [{"attributes": {"POSITION": 0}}]},
                       {"primitives": [{"attributes": {"POSITION": 1}, "mode": 6}]}],
            "nodes": [{"mesh": 0}, {"mesh": 0}, {"mesh": 0}, {"mesh": 0}, {"mesh": 0, "children": [5]},
                      {"mesh": 1}]})";
    EXPECT_EQ(sceneTriangleCount(json), kBeyond);
    std::string atTheLimit = json;
    atTheLimit.replace(atTheLimit.find(R"({"mesh": 1}])"), 12, "{}]");
    EXPECT_EQ(sceneTriangleCount(atTheLimit), kMostTriangles);
}

// The count from the JSON and the triangles the host program shows agree,
// for a model of every kind of primitive and use.
TEST(SceneTriangleCountTest, AgreesWithTheProgramsSummary)
{
    using host_test::GltfBuilder;
    host_test::TemporaryDirectory dir;
    GltfBuilder builder;
    const int material = builder.material("white", {1, 1, 1});
    const int quad = builder.quadMesh("quad", 0.5, material);
    // A zigzag of eight vertices, shown as a list, a strip, a fan and lines.
    std::vector<float> zigzag;
    for (int i = 0; i < 8; ++i) zigzag.insert(zigzag.end(), {0.1f * i, 0.1f * (i % 2) + 0.01f * i, 0.0f});
    const int positions = builder.floatAccessor(zigzag, TINYGLTF_TYPE_VEC3);
    tinygltf::Mesh shapes;
    for (int mode : {TINYGLTF_MODE_TRIANGLES, TINYGLTF_MODE_TRIANGLE_STRIP, TINYGLTF_MODE_TRIANGLE_FAN,
                     TINYGLTF_MODE_LINE}) {
        tinygltf::Primitive primitive;
        primitive.attributes["POSITION"] = positions;
        primitive.mode = mode;
        shapes.primitives.push_back(primitive);
    }
    builder.model().meshes.push_back(shapes);
    const int shapesMesh = static_cast<int>(builder.model().meshes.size()) - 1;
    const int part = builder.node("part", -1, quad);
    builder.node("again", part, quad, {1, 0, 0});
    builder.node("shapes", -1, shapesMesh, {0, 1, 0});
    const int instanced = builder.node("instanced", -1, quad, {0, -1, 0});
    builder.model().nodes[instanced].extensions["EXT_mesh_gpu_instancing"] =
        tinygltf::Value(tinygltf::Value::Object{
            {"attributes",
             tinygltf::Value(tinygltf::Value::Object{
                 {"TRANSLATION", tinygltf::Value(builder.floatAccessor({0, 0, 0, 0.6f, 0, 0, 1.2f, 0, 0},
                                                                       TINYGLTF_TYPE_VEC3))}})}});
    builder.model().extensionsUsed.push_back("EXT_mesh_gpu_instancing");
    builder.write(dir / "model.gltf");

    std::ifstream file(dir / "model.gltf", std::ios::binary);
    const std::string json(std::istreambuf_iterator<char>(file), {});
    // Two quads, a list of two, a strip and a fan of six, three instances.
    EXPECT_EQ(sceneTriangleCount(json), 4u + 2 + 6 + 6 + 6);

    const host_test::RunResult run =
        host_test::runHost({"--profile", (dir / "profile").string(), "--size", "32x24", "--iterations", "1",
                            "model.gltf", "out.png"},
                           dir.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::smatch shown;
    ASSERT_TRUE(std::regex_search(run.err, shown, std::regex("([0-9]+) triangles in"))) << run.err;
    EXPECT_EQ(std::stoul(shown[1]), sceneTriangleCount(json)) << run.err;
}

}  // namespace
}  // namespace vlr_host
