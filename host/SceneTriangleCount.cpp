#include "SceneTriangleCount.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <tiny_gltf.h>
#include <nlohmann/json.hpp>

#include "HostLimits.h"
#include "JsonRootMembers.h"

namespace vlr_host {

namespace {

using Json = nlohmann::json;

// Counting stops here: beyond the limit the exact number says nothing more.
constexpr std::size_t kBeyondLimit = kMostTriangles + 1;

std::size_t heldSum(std::size_t a, std::size_t b)
{
    return b >= kBeyondLimit - std::min(a, kBeyondLimit) ? kBeyondLimit : a + b;
}

std::size_t heldProduct(std::size_t a, std::size_t b)
{
    if (a == 0 || b == 0) return 0;
    return a >= (kBeyondLimit + b - 1) / b ? kBeyondLimit : a * b;
}

// An integer as the glTF reader takes it: any JSON integer, cut to an int.
std::optional<int> readerInt(const Json& value)
{
    if (!value.is_number_integer()) return std::nullopt;
    return static_cast<int>(value.get<std::int64_t>());
}

// The member of an object, or null.
const Json& member(const Json& object, const char* name)
{
    static const Json none;
    if (!object.is_object()) return none;
    const auto found = object.find(name);
    return found == object.end() ? none : *found;
}

// An integer member as the reader takes it, or the fallback when it is
// missing or no integer.
int intMember(const Json& object, const char* name, int fallback)
{
    return readerInt(member(object, name)).value_or(fallback);
}

// An array of integers as the reader takes it: up to the first entry that
// is no integer.
std::vector<int> intArray(const Json& array)
{
    std::vector<int> values;
    if (!array.is_array()) return values;
    for (const Json& entry : array) {
        const std::optional<int> value = readerInt(entry);
        if (!value) break;
        values.push_back(*value);
    }
    return values;
}

// A root member of the file, parsed on its own; null when it is missing or
// does not parse (the reader then says why).
Json parsedMember(const std::map<std::string, std::string_view, std::less<>>& members, const char* name)
{
    const auto found = members.find(name);
    if (found == members.end()) return Json();
    Json value = Json::parse(found->second.begin(), found->second.end(), nullptr, false);
    if (value.is_discarded()) return Json();
    return value;
}

class TriangleCounter {
public:
    explicit TriangleCounter(std::string_view json)
    {
        const auto members = jsonRootMembers(json, {"accessors", "meshes", "nodes", "scenes", "scene"});
        m_accessors = parsedMember(members, "accessors");
        m_meshes = parsedMember(members, "meshes");
        m_nodes = parsedMember(members, "nodes");
        m_scenes = parsedMember(members, "scenes");
        m_defaultScene = readerInt(parsedMember(members, "scene")).value_or(-1);
        if (!m_nodes.is_array()) m_nodes = Json::array();
        m_visited.assign(m_nodes.size(), false);
    }

    std::size_t count()
    {
        std::size_t triangles = 0;
        for (int root : rootNodes()) triangles = heldSum(triangles, nodeTriangles(root, 1));
        return triangles;
    }

private:
    // The scene's root nodes, chosen as GltfDocument::rootNodes does.
    std::vector<int> rootNodes() const
    {
        const int nodeCount = static_cast<int>(m_nodes.size());
        std::vector<int> roots;
        if (m_scenes.is_array() && !m_scenes.empty()) {
            const int sceneCount = static_cast<int>(m_scenes.size());
            const int scene = m_defaultScene >= 0 && m_defaultScene < sceneCount ? m_defaultScene : 0;
            for (int node : intArray(member(m_scenes[scene], "nodes")))
                if (node >= 0 && node < nodeCount) roots.push_back(node);
            return roots;
        }
        std::vector<bool> isChild(m_nodes.size(), false);
        for (const Json& node : m_nodes)
            for (int child : intArray(member(node, "children")))
                if (child >= 0 && child < nodeCount) isChild[child] = true;
        for (int node = 0; node < nodeCount; ++node)
            if (!isChild[node]) roots.push_back(node);
        return roots;
    }

    // The node's triangles and those below it, down to the deepest level the
    // scene building takes. A node met twice (no strict tree, refused once
    // the file is read) counts once, so that no chain of them multiplies.
    std::size_t nodeTriangles(int index, std::size_t depth)
    {
        if (index < 0 || index >= static_cast<int>(m_nodes.size()) || depth > kDeepestNodeNesting ||
            m_visited[index])
            return 0;
        m_visited[index] = true;
        const Json& node = m_nodes[index];
        std::size_t triangles = 0;
        const int mesh = intMember(node, "mesh", -1);
        if (mesh >= 0) triangles = heldProduct(meshTriangles(mesh), uses(node));
        for (int child : intArray(member(node, "children")))
            triangles = heldSum(triangles, nodeTriangles(child, depth + 1));
        return triangles;
    }

    // How many times the node shows its mesh: once, or once per GPU
    // instance. Instances the scene building refuses count none.
    std::size_t uses(const Json& node) const
    {
        const Json& instancing = member(member(node, "extensions"), "EXT_mesh_gpu_instancing");
        if (!instancing.is_object()) return 1;
        const Json& attributes = member(instancing, "attributes");
        std::optional<std::size_t> count;
        for (const char* name : {"TRANSLATION", "ROTATION", "SCALE"}) {
            const Json& accessor = member(attributes, name);
            if (accessor.is_null()) continue;
            const std::optional<int> index = readerInt(accessor);
            if (!index || *index < 0 || *index >= static_cast<int>(m_accessors.size())) return 0;
            const std::size_t elements = accessorCount(*index);
            if (count && *count != elements) return 0;
            count = elements;
        }
        return count && *count <= kMostInstances ? *count : 0;
    }

    std::size_t meshTriangles(int index) const
    {
        if (!m_meshes.is_array() || index >= static_cast<int>(m_meshes.size())) return 0;
        std::size_t triangles = 0;
        const Json& primitives = member(m_meshes[index], "primitives");
        if (!primitives.is_array()) return 0;
        for (const Json& primitive : primitives)
            triangles = heldSum(triangles, primitiveTriangles(primitive));
        return triangles;
    }

    // As the scene building bounds a primitive's triangles: lists of three
    // indices each, strips and fans from the third index on; other modes
    // are not shown.
    std::size_t primitiveTriangles(const Json& primitive) const
    {
        // The reader leaves out a primitive whose attributes are not all
        // accessor numbers.
        const Json& attributes = member(primitive, "attributes");
        if (!attributes.is_object()) return 0;
        for (const Json& attribute : attributes)
            if (!readerInt(attribute)) return 0;
        const auto position = attributes.find("POSITION");
        if (position == attributes.end()) return 0;
        const int indices = intMember(primitive, "indices", -1);
        const std::size_t count =
            indices >= 0 ? accessorCount(indices) : accessorCount(*readerInt(*position));
        switch (intMember(primitive, "mode", TINYGLTF_MODE_TRIANGLES)) {
        case TINYGLTF_MODE_TRIANGLES: return count / 3;
        case TINYGLTF_MODE_TRIANGLE_STRIP:
        case TINYGLTF_MODE_TRIANGLE_FAN: return count >= 3 ? count - 2 : 0;
        default: return 0;
        }
    }

    std::size_t accessorCount(int index) const
    {
        if (!m_accessors.is_array() || index < 0 || index >= static_cast<int>(m_accessors.size())) return 0;
        const Json& count = member(m_accessors[index], "count");
        return count.is_number_unsigned() ? count.get<std::size_t>() : 0;
    }

    Json m_accessors;
    Json m_meshes;
    Json m_nodes;
    Json m_scenes;
    int m_defaultScene = -1;
    std::vector<bool> m_visited;
};

}  // namespace

std::size_t sceneTriangleCount(std::string_view json)
{
    return TriangleCounter(json).count();
}

HostError tooManyTriangles()
{
    return HostError(ExitStatus::BadInput, "model too large for the host: it expands to more than " +
                                               std::to_string(kMostTriangles) + " triangles");
}

}  // namespace vlr_host
