/*
 * Builds the host's scene from a loaded glTF document as one top-level model whose components are
 * the file's root nodes. visit turns each node into a model carrying its local transform in
 * millimetres; from the host's deepest component level down, fold merges nodes into that model and
 * bakes their placement into the vertices. addSurfaces reads each primitive only after its
 * accessor counts pass the instance, triangle and element budgets, then updates the shared
 * bounding box, the detail and near-plane surveys, the eye reach and the summary. After the walk,
 * build picks the view, then the lights. warn collects every message once.
 */
#include "HostSceneBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numeric>
#include <set>
#include <stdexcept>
#include <tuple>

#include "DefaultLighting.h"
#include "ErasedDetail.h"
#include "GltfAccessors.h"
#include "GltfRanges.h"
#include "HostError.h"
#include "HostLimits.h"
#include "ImageCheck.h"
#include "MaterialAppearance.h"
#include "MeshNumbers.h"
#include "NearPlaneCut.h"
#include "NumberText.h"
#include "QuotedWord.h"
#include "RendererPrecision.h"
#include "SceneTriangleCount.h"
#include "Stripifier.h"
#include "WideText.h"
#include "protk/ProAppearance.h"

namespace vlr_host {

namespace {

// The host's component paths hold this many components below the top
// model: the file's root nodes are the first level.
constexpr std::size_t kDeepestHostModel = PRO_MAX_ASSEM_LEVEL;

// Both error kinds exit with BadInput; malformed marks a file that breaks its own rules, tooLarge
// one that exceeds the host's budgets, and they differ only in the message's opening words.
HostError malformed(const std::string& what)
{
    return HostError(ExitStatus::BadInput, "malformed model: " + what);
}

HostError tooLarge(const std::string& what)
{
    return HostError(ExitStatus::BadInput, "model too large for the host: " + what);
}

// The add-in hands the renderer single-precision numbers; a value beyond
// their range would become infinite there and be refused without a name.
bool fitsFloat(double value)
{
    // NaN compares false here, so a NaN counts as not fitting, and so does an infinity; callers
    // that must let non-finite values through test isfinite first.
    return std::abs(value) <= std::numeric_limits<float>::max();
}

// The first element of the matrix beyond single precision, if any.
std::optional<double> outOfRange(const creo_host::Matrix& matrix)
{
    // Returns the element itself so the message can quote it; a NaN element is reported too, as
    // fitsFloat refuses NaN.
    for (double element : matrix)
        if (!fitsFloat(element)) return element;
    return std::nullopt;
}

// What a message says of the farthest a model may lie from the origin.
std::string extentLimitText()
{
    // Shared by the vertex, camera and light messages, so each names the same limit in the same
    // words.
    return numberText(kLargestCoordinate) + " mm (100,000 km) of the origin on each axis";
}

// A coordinate of the point beyond the renderer's range, if any (those not
// finite are refused where the point is read).
std::optional<double> beyondExtent(const Vector3& point)
{
    // Returns the coordinate with its sign as found: for a limit L, the point (0, -2L, 0) gives
    // -2L. Non-finite coordinates are skipped so this check never reports them.
    for (double coordinate : point)
        if (std::isfinite(coordinate) && std::abs(coordinate) > kLargestCoordinate) return coordinate;
    return std::nullopt;
}

// The renderer places a mesh by its model's matrix in metres (the host's
// millimetres scaled by 0.001) and takes a matrix whose determinant lies
// below this for singular, showing nothing of the mesh: a mesh scaled by
// its nodes to less than 1e-7 of its size.
constexpr double kSmallestRendererDeterminant = 1e-30;

// Whether the renderer shows a mesh placed by this world transform; one
// within rounding of the limit (the renderer's determinant is a float's)
// counts as not.
bool placedByRenderer(const Transform& world)
{
    // The three axes are shortened by toMetres before being mapped by the world transform's linear
    // part.
    const double toMetres = 1.0 / kMillimetresPerMetre;
    const Vector3 x = world.applyToDirection({toMetres, 0.0, 0.0});
    const Vector3 y = world.applyToDirection({0.0, toMetres, 0.0});
    const Vector3 z = world.applyToDirection({0.0, 0.0, toMetres});
    // The triple product of the mapped axes is the determinant of that linear part times toMetres
    // cubed; its magnitude is compared, so a mirrored placement is judged like an unmirrored one.
    return std::abs(dot(x, cross(y, z))) >= kSmallestRendererDeterminant * (1.0 + 1e-4);
}

// An unnamed node 3 gives "node 3"; a named one adds its quoted name in parentheses.
std::string nodeLabel(const tinygltf::Model& model, int node)
{
    const std::string& name = model.nodes[node].name;
    return "node " + std::to_string(node) + (name.empty() ? "" : " (" + quotedWord(name) + ")");
}

std::size_t elementCount(const tinygltf::Model& model, int accessor)
{
    // An accessor index outside the list counts as zero elements instead of throwing, so the cost
    // checks that call this see nothing to read for it.
    if (accessor < 0 || accessor >= static_cast<int>(model.accessors.size())) return 0;
    return model.accessors[accessor].count;
}

std::size_t attributeCount(const tinygltf::Model& model, const tinygltf::Primitive& primitive,
                           const char* attribute)
{
    const auto found = primitive.attributes.find(attribute);
    // A missing attribute counts as zero elements, like a bad accessor index.
    return found == primitive.attributes.end() ? 0 : elementCount(model, found->second);
}

// Host light names hold fewer than PRO_AR_LIGHT_NAME_SIZE characters, and
// the add-in keys lights by name: each must be distinct.
std::wstring uniqueLightName(const std::wstring& wanted, std::set<std::wstring>& taken)
{
    // The wanted name is cut to its first 24 characters, then " 2", " 3" and so on are appended
    // until the name is free: two lights named "Sun" become "Sun" and "Sun 2". The set is shared
    // by fileLights and environmentLight, so an environment light meeting a file light named
    // "environment" becomes "environment 2".
    std::wstring base = wanted.substr(0, 24);
    std::wstring name = base;
    for (int suffix = 2; taken.count(name); ++suffix) name = base + L" " + std::to_wstring(suffix);
    taken.insert(name);
    return name;
}

const tinygltf::Value* gpuInstancing(const tinygltf::Node& node)
{
    // The result points into the node's own extension map and stays valid as long as the
    // document's model does.
    const auto found = node.extensions.find("EXT_mesh_gpu_instancing");
    return found == node.extensions.end() ? nullptr : &found->second;
}

int lightOfNode(const tinygltf::Node& node)
{
    const auto found = node.extensions.find("KHR_lights_punctual");
    // -1 means no light: the extension is absent, lacks a light member, or that member is not an
    // integer. A negative index from the file is then dropped by place; one past the light list is
    // warned about in fileLights.
    if (found == node.extensions.end() || !found->second.Has("light")) return -1;
    const tinygltf::Value& light = found->second.Get("light");
    return light.IsInt() ? light.Get<int>() : -1;
}

std::string meshLabel(const tinygltf::Model& model, int mesh, std::size_t primitive)
{
    // Unnamed meshes are shown by index, named ones by quoted name alone, e.g. "mesh 2 primitive
    // 0".
    const std::string& name = model.meshes[mesh].name;
    return "mesh " + (name.empty() ? std::to_string(mesh) : quotedWord(name)) + " primitive " +
           std::to_string(primitive);
}

// Triangles of a primitive in list form, winding kept.
std::vector<std::uint32_t> triangleList(int mode, const std::vector<std::uint32_t>& indices)
{
    // Any mode other than the three triangle modes gives an empty list; addSurfaces has already
    // skipped those.
    std::vector<std::uint32_t> list;
    if (mode == TINYGLTF_MODE_TRIANGLES) {
        // Only whole triangles are kept: seven indices give two triangles and the last index is
        // dropped.
        list.assign(indices.begin(), indices.end() - indices.size() % 3);
    } else if (mode == TINYGLTF_MODE_TRIANGLE_STRIP) {
        for (std::size_t i = 0; i + 2 < indices.size(); ++i) {
            // Every odd triangle of a strip swaps its first two indices so all keep one winding:
            // indices 0, 1, 2, 3 give (0, 1, 2) and then (2, 1, 3).
            if (i % 2 == 0)
                list.insert(list.end(), {indices[i], indices[i + 1], indices[i + 2]});
            else
                list.insert(list.end(), {indices[i + 1], indices[i], indices[i + 2]});
        }
    } else if (mode == TINYGLTF_MODE_TRIANGLE_FAN) {
        // A fan shares its first index: 0, 1, 2, 3 give (0, 1, 2) and (0, 2, 3); fewer than three
        // indices give none.
        for (std::size_t i = 1; i + 1 < indices.size(); ++i)
            list.insert(list.end(), {indices[0], indices[i], indices[i + 1]});
    }
    return list;
}

// Without normals glTF asks for flat shading: every triangle gets vertices
// of its own carrying its face normal.
void makeFlat(std::vector<float>& positions, std::vector<float>& uvs, std::vector<std::uint32_t>& triangles,
              std::vector<float>& normals)
{
    std::vector<float> flatPositions;
    std::vector<float> flatUvs;
    normals.clear();
    // Every triangle gets three new vertices copied from its corners, so shared vertices are
    // duplicated and the uvs, when present, are copied alongside in the same order.
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        Vector3 corner[3];
        for (int k = 0; k < 3; ++k) {
            const std::uint32_t v = triangles[t + k];
            corner[k] = {positions[3 * v], positions[3 * v + 1], positions[3 * v + 2]};
            flatPositions.insert(flatPositions.end(), positions.begin() + 3 * v,
                                 positions.begin() + 3 * v + 3);
            if (!uvs.empty()) flatUvs.insert(flatUvs.end(), uvs.begin() + 2 * v, uvs.begin() + 2 * v + 2);
        }
        // The face normal follows the triangle's winding, as the cross product of the two edges
        // leaving corner 0; the same normal is then stored for all three new vertices.
        const Vector3 n = normalized(cross(corner[1] - corner[0], corner[2] - corner[0]));
        for (int k = 0; k < 3; ++k) normals.insert(normals.end(), {float(n[0]), float(n[1]), float(n[2])});
    }
    positions = std::move(flatPositions);
    uvs = std::move(flatUvs);
    // The new vertices lie in triangle order, so the triangle list becomes 0, 1, 2 and onward: two
    // triangles give six vertices indexed 0 to 5.
    triangles.resize(positions.size() / 3);
    std::iota(triangles.begin(), triangles.end(), 0u);
}

Transform inMillimetres(const Transform& metres)
{
    // Conjugating by the scale keeps the rotation and scale of a metre transform and multiplies
    // its translation by kMillimetresPerMetre, since for a point x it gives k(L(x/k) + t) = Lx +
    // kt.
    return Transform::scaling(kMillimetresPerMetre) * metres * Transform::scaling(1.0 / kMillimetresPerMetre);
}

}  // namespace

// Only references are kept: the document and texture files must outlive the builder.
HostSceneBuilder::HostSceneBuilder(const GltfDocument& document, TextureFiles& textures)
    : m_document(document), m_textures(textures)
{
}

creo_host::Scene HostSceneBuilder::build(const SceneRequest& request)
{
    const tinygltf::Model& model = m_document.model();
    // Indexed by material number; surfaceProperties takes a material's appearance name from here.
    m_appearanceNames = appearanceNames(model);

    // The window shows one top-level model, as the CAD host does: the file's
    // root nodes are its components.
    creo_host::Scene scene;
    // Prepared before the walk so that survey can feed each placed triangle to the cut; the
    // bounding sphere and the precision check, by contrast, need the whole walk first.
    prepareNearPlaneCut(request);
    creo_host::Model top;
    top.name = wideFromUtf8(m_document.path().filename().string());
    // A path without a file name still gives the top model a name.
    if (top.name.empty()) top.name = L"model";
    // The top model counts against kMostInstances, like each node, GPU instance and surface added
    // later.
    countInstance();
    for (int root : m_document.rootNodes())
        if (auto component = visit(root, Transform(), 1)) top.children.push_back(std::move(*component));
    m_summary.models += 1;
    scene.models.push_back(std::move(top));
    // Triangles without area show nothing, as no triangles do.
    if (!m_anyTriangleWithArea) warn("the model has no triangles to show");
    // May throw if the model is too small for any view, before any view or light is made.
    checkPrecision();

    const BoundingSphere sphere = boundingSphere();
    // The framing view is made first and stays unless the file's camera passes every check below;
    // m_eyeReach has been narrowed by boundEyeReach during the walk.
    scene.view = framingView(sphere, request.width, request.height, m_eyeReach);
    if (m_camera.camera >= 0) {
        // A camera whose values lie outside glTF's ranges is dropped before any view is made from
        // it.
        const std::optional<std::string> outside = cameraOutsideGltfRange(model.cameras[m_camera.camera]);
        if (outside) {
            const std::string& name = model.cameras[m_camera.camera].name;
            warn("the file's camera " + std::to_string(m_camera.camera) +
                 (name.empty() ? "" : " (" + quotedWord(name) + ")") + ": " + *outside +
                 "; a view framing the model is used");
            m_camera.camera = -1;
        }
    }
    if (m_camera.camera >= 0) {
        // Problems are tried in order: a view matrix element beyond single precision, an eye
        // beyond the extent, fileCameraProblem, then the near-plane cut's own problem. The cut is
        // asked only when it was prepared for this same camera, which holds when
        // prepareNearPlaneCut and place met the same camera first.
        try {
            const creo_host::View view = cameraView(model.cameras[m_camera.camera], m_camera.world, sphere,
                                                    request.width, request.height);
            const std::optional<double> beyond = outOfRange(view.view);
            const std::optional<double> far = beyondExtent({view.view[12], view.view[13], view.view[14]});
            std::optional<std::string> problem =
                beyond || far ? std::nullopt : fileCameraProblem(view, sphere);
            if (!beyond && !far && !problem && m_nearPlaneCut && m_cutCamera == m_camera.camera)
                problem = m_nearPlaneCut->problem();
            if (beyond)
                warn("the file's camera is placed beyond the renderer's number range (" +
                     numberText(*beyond) + " mm); a view framing the model is used");
            else if (far)
                warn("the file's camera lies " + numberText(*far) + " mm from the origin, beyond " +
                     extentLimitText() + "; a view framing the model is used");
            else if (problem)
                warn(*problem + "; a view framing the model is used");
            else
                scene.view = view;
            // True only when the view from the file's camera was taken.
            m_summary.fileCamera = !beyond && !far && !problem;
        } catch (const std::invalid_argument&) {
            // A camera node scaled to nothing has no axes to look along.
            warn("the file's camera has no direction; a view framing the model is used");
        }
    }

    // Whichever view was chosen, file camera or framing, is clipped against the model's sphere.
    scene.view = clippedToModel(scene.view, sphere);

    // Only lights that pass fileLights' checks are counted as file lights.
    scene.lights = fileLights();
    m_summary.fileLights = scene.lights.size();
    if (!request.environmentPath.empty()) scene.lights.push_back(environmentLight(request.environmentPath));
    // Default lights are used only when the file gives no usable light and no environment image
    // was asked for; they are placed from the chosen view.
    if (scene.lights.empty()) {
        scene.lights = defaultLights(scene.view);
        m_summary.defaultLighting = true;
    }
    // Features the renderer cannot show are reported once all surfaces have been counted.
    for (const std::string& loss : m_lostFeatures.warnings()) warn(loss);
    return scene;
}

void HostSceneBuilder::countInstance()
{
    // The count is raised before the test, so the call that makes it exceed kMostInstances throws;
    // nothing is undone, as the build ends there.
    if (++m_instances > kMostInstances)
        throw tooLarge("it expands to more than " + std::to_string(kMostInstances) + " models and surfaces");
}

// The document's node tree is a strict tree, so every node is met once; the
// depth is bounded for the host's and the add-in's walks over the models.
HostSceneBuilder::PlacedNode HostSceneBuilder::place(int node, const Transform& parentWorld,
                                                     std::size_t depth)
{
    const tinygltf::Model& model = m_document.model();
    // A node index outside the list is refused here, so visit and fold can index the node list
    // safely once place returns.
    if (node < 0 || node >= static_cast<int>(model.nodes.size()))
        throw malformed("node " + std::to_string(node) + " does not exist");
    // Roots enter at depth 1, so a tree of kDeepestNodeNesting levels passes and one level more
    // throws.
    if (depth > kDeepestNodeNesting)
        throw tooLarge("its node tree is more than " + std::to_string(kDeepestNodeNesting) + " levels deep");
    countInstance();

    const tinygltf::Node& gltfNode = model.nodes[node];
    // glTF node transforms are in metres; the host's model matrices are in millimetres.
    const Transform local = inMillimetres(Transform::ofNode(gltfNode));
    const Transform world = parentWorld * local;
    // Checked before anything else uses the world transform, so a node beyond single precision
    // stops the build under its own label.
    checkPlacement(local, world, nodeLabel(model, node));

    // Lights are only recorded here with their world transform; fileLights turns them into host
    // lights after the walk.
    if (const int light = lightOfNode(gltfNode); light >= 0) m_placedLights.emplace_back(light, world);
    // Only the first camera met in the walk is kept; after that, camera nodes are ignored, and a
    // missing camera index warns only while no camera has been kept.
    if (gltfNode.camera >= 0 && m_camera.camera < 0) {
        if (gltfNode.camera < static_cast<int>(model.cameras.size()))
            m_camera = PlacedCamera{gltfNode.camera, world};
        else
            warn("node " + std::to_string(node) + " names a missing camera; ignored");
    }
    // A negative mesh index passes as no mesh; only an index past the mesh list is refused.
    if (gltfNode.mesh >= static_cast<int>(model.meshes.size()))
        throw malformed("node " + std::to_string(node) + " names a missing mesh");
    return PlacedNode{local, world};
}

std::optional<creo_host::Model> HostSceneBuilder::visit(int node, const Transform& parentWorld,
                                                        std::size_t depth)
{
    const PlacedNode placed = place(node, parentWorld, depth);
    // place has already refused a missing node, so this index is valid.
    const tinygltf::Node& gltfNode = m_document.model().nodes[node];
    creo_host::Model result;
    result.name = wideFromUtf8(gltfNode.name);
    if (result.name.empty()) result.name = L"node " + std::to_wstring(node);
    // The model carries only its local matrix; the world transform is used for checks, bounds and
    // the eye reach.
    result.matrix = placed.local.hostMatrix();
    // The host's component paths end here: what lies below joins this model.
    const bool deepest = depth >= kDeepestHostModel;
    if (gltfNode.mesh >= 0) {
        if (const tinygltf::Value* instancing = gpuInstancing(gltfNode))
            addInstances(node, *instancing, placed.world, result,
                         deepest ? std::optional<Transform>(Transform()) : std::nullopt);
        else
            addSurfaces(gltfNode.mesh, placed.world, result);
    }
    for (int child : gltfNode.children) {
        if (deepest)
            fold(child, placed.world, Transform(), depth + 1, result);
        else if (auto component = visit(child, placed.world, depth + 1))
            result.children.push_back(std::move(*component));
    }

    // A node with nothing shown in it or below drops out of the tree, so an empty branch leaves no
    // component.
    if (result.surfaces.empty() && result.children.empty()) return std::nullopt;
    // Only a model that carries surfaces narrows the eye reach; a node that merely groups children
    // does not.
    if (!result.surfaces.empty()) boundEyeReach(placed.world);
    m_summary.models += 1;
    return result;
}

void HostSceneBuilder::fold(int node, const Transform& parentWorld, const Transform& parentPlacement,
                            std::size_t depth, creo_host::Model& into)
{
    // Folding starts with an identity placement, so a folded child's placement is its own local
    // transform and a grandchild's is the child's local times its own; world still drives the
    // checks and bounds.
    const PlacedNode placed = place(node, parentWorld, depth);
    const Transform placement = parentPlacement * placed.local;
    const tinygltf::Node& gltfNode = m_document.model().nodes[node];
    if (gltfNode.mesh >= 0) {
        if (const tinygltf::Value* instancing = gpuInstancing(gltfNode))
            addInstances(node, *instancing, placed.world, into, placement);
        else
            addSurfaces(gltfNode.mesh, placed.world, into, placement);
    }
    // Folding recurses through the whole subtree: nothing below the deepest model becomes a model
    // of its own.
    for (int child : gltfNode.children) fold(child, placed.world, placement, depth + 1, into);
}

void HostSceneBuilder::checkPlacement(const Transform& local, const Transform& world,
                                      const std::string& label) const
{
    // The local matrix is checked first, so when both it and the world matrix overflow, the
    // message quotes the local element; the world is checked only when the local one fits.
    const std::optional<double> localBeyond = outOfRange(local.hostMatrix());
    const std::optional<double> beyond = localBeyond ? localBeyond : outOfRange(world.hostMatrix());
    if (beyond)
        throw malformed(label + " is placed beyond the renderer's number range (" + numberText(*beyond) +
                        " in its matrix in millimetres)");
}

void HostSceneBuilder::addInstances(int node, const tinygltf::Value& instancing, const Transform& world,
                                    creo_host::Model& model, const std::optional<Transform>& placement)
{
    const tinygltf::Model& gltf = m_document.model();
    const std::string label = nodeLabel(gltf, node) + "'s GPU instances";
    // An attributes value that is not an object is treated as having none of the three attributes,
    // which leads to the error below.
    const tinygltf::Value& attributes = instancing.Get("attributes");
    // Accessors of translations, rotations (quaternions) and scales.
    const std::pair<const char*, int> parts[] = {{"TRANSLATION", 3}, {"ROTATION", 4}, {"SCALE", 3}};
    // -1 marks an attribute the extension does not give; the part lambda then hands
    // Transform::ofTrs an empty list for it.
    std::array<int, 3> accessors{-1, -1, -1};
    std::optional<std::size_t> count;
    for (std::size_t k = 0; k < accessors.size(); ++k) {
        if (!attributes.IsObject() || !attributes.Has(parts[k].first)) continue;
        const tinygltf::Value& index = attributes.Get(parts[k].first);
        if (!index.IsInt() || index.Get<int>() < 0 ||
            index.Get<int>() >= static_cast<int>(gltf.accessors.size()))
            throw malformed(label + " name a missing " + parts[k].first + " accessor");
        accessors[k] = index.Get<int>();
        const std::size_t elements = elementCount(gltf, accessors[k]);
        // Every given attribute must hold the same count: ten translations with eight scales are
        // refused.
        if (count && *count != elements)
            throw malformed(label + ": " + parts[k].first + " holds " + std::to_string(elements) +
                            " elements where another attribute holds " + std::to_string(*count));
        count = elements;
    }
    if (!count) throw malformed(label + " have no TRANSLATION, ROTATION or SCALE attribute");
    // Every instance is a model of the host's scene: the limit holds before
    // anything is read.
    if (*count > kMostInstances - std::min(m_instances, kMostInstances))
        throw tooLarge("it expands to more than " + std::to_string(kMostInstances) + " models and surfaces");
    // Each instance reads one element of every given attribute: 100 instances with translations
    // and rotations count 200 elements.
    const std::size_t elements =
        *count * static_cast<std::size_t>(
                     std::count_if(accessors.begin(), accessors.end(), [](int a) { return a >= 0; }));
    // m_elementsRead grows only after a passing check, so it never exceeds kMostElementsRead and
    // this subtraction cannot wrap.
    if (elements > kMostElementsRead - m_elementsRead)
        throw tooLarge("its meshes, each use counted, hold more than " + std::to_string(kMostElementsRead) +
                       " accessor elements");
    m_elementsRead += elements;

    std::array<std::vector<float>, 3> values;
    for (std::size_t k = 0; k < accessors.size(); ++k)
        if (accessors[k] >= 0) values[k] = readFloats(gltf, accessors[k], parts[k].second);
    // Slices one instance's values from the flat array: rotations have size 4, so instance 2 takes
    // floats 8 to 11.
    const auto part = [&](std::size_t k, std::size_t instance) {
        const int size = parts[k].second;
        if (values[k].empty()) return std::vector<double>();
        return std::vector<double>(values[k].begin() + instance * size,
                                   values[k].begin() + (instance + 1) * size);
    };
    const int mesh = gltf.nodes[node].mesh;
    for (std::size_t i = 0; i < *count; ++i) {
        // Instance transforms are in metres like node ones and are converted the same way, then
        // composed under the node's world transform.
        const Transform local = inMillimetres(Transform::ofTrs(part(0, i), part(1, i), part(2, i)));
        const Transform instanceWorld = world * local;
        checkPlacement(local, instanceWorld, nodeLabel(gltf, node) + " instance " + std::to_string(i));
        countInstance();
        // With a placement (a folded subtree or the deepest model), the instance's surfaces join
        // the given model, its transform appended to the placement; otherwise each instance
        // becomes a child model named by its index.
        if (placement) {
            addSurfaces(mesh, instanceWorld, model, *placement * local);
            continue;
        }
        creo_host::Model instance;
        instance.name = L"instance " + std::to_wstring(i);
        instance.matrix = local.hostMatrix();
        addSurfaces(mesh, instanceWorld, instance);
        // An instance with no surfaces is not added and does not narrow the eye reach, though it
        // was counted as an instance.
        if (instance.surfaces.empty()) continue;
        boundEyeReach(instanceWorld);
        m_summary.models += 1;
        model.children.push_back(std::move(instance));
    }
}

void HostSceneBuilder::addSurfaces(int mesh, const Transform& world, creo_host::Model& model,
                                   const std::optional<Transform>& placement)
{
    const tinygltf::Model& gltf = m_document.model();
    const auto& primitives = gltf.meshes[mesh].primitives;
    // The warning is given only for surfaces that are not baked and for meshes with primitives;
    // the mesh is still built, as the renderer decides whether to show it.
    if (!placement && !primitives.empty() && !placedByRenderer(world))
        warn("mesh " +
             (gltf.meshes[mesh].name.empty() ? std::to_string(mesh) : quotedWord(gltf.meshes[mesh].name)) +
             " is scaled by its nodes below what the renderer places (a matrix in metres of determinant " +
             numberText(kSmallestRendererDeterminant) + " or more; about 1e-7 of a mesh's size): not shown");
    for (std::size_t p = 0; p < primitives.size(); ++p) {
        const tinygltf::Primitive& primitive = primitives[p];
        const std::string label = meshLabel(gltf, mesh, p);
        // Triangle lists, strips and fans are kept; every other mode is skipped with a warning
        // rather than refused.
        if (primitive.mode != TINYGLTF_MODE_TRIANGLES && primitive.mode != TINYGLTF_MODE_TRIANGLE_STRIP &&
            primitive.mode != TINYGLTF_MODE_TRIANGLE_FAN) {
            warn(label + ": points and lines are not shown");
            continue;
        }
        const auto position = primitive.attributes.find("POSITION");
        if (position == primitive.attributes.end()) {
            warn(label + ": no positions; not shown");
            continue;
        }
        // What the primitive would cost is known from its accessors' counts
        // and is checked before anything is read.
        const std::size_t vertexCount = elementCount(gltf, position->second);
        // Without an index accessor the vertices themselves form the list in order, so the index
        // count equals the vertex count.
        const std::size_t indexCount =
            primitive.indices >= 0 ? elementCount(gltf, primitive.indices) : vertexCount;
        const std::size_t uvCount = attributeCount(gltf, primitive, "TEXCOORD_0");
        const std::size_t normalCount = attributeCount(gltf, primitive, "NORMAL");
        // The attribute's presence is tested with count, so one naming a missing accessor counts
        // zero elements and is refused unless the positions also have none.
        if (primitive.attributes.count("TEXCOORD_0") && uvCount != vertexCount)
            throw malformed(label + ": texture coordinates and positions differ in number");
        if (primitive.attributes.count("NORMAL") && normalCount != vertexCount)
            throw malformed(label + ": normals and positions differ in number");
        // The bound follows the mode: nine list indices give 3 triangles, a strip or fan of nine
        // gives 7, fewer than three give none.
        const std::size_t triangleBound = primitive.mode == TINYGLTF_MODE_TRIANGLES ? indexCount / 3
                                          : indexCount >= 3                         ? indexCount - 2
                                                                                    : 0;
        // Subtracted from the limit, as with the other budgets, so the sum cannot overflow.
        if (triangleBound > kMostTriangles - m_summary.triangles) throw tooManyTriangles();
        const std::size_t elements =
            vertexCount + (primitive.indices >= 0 ? indexCount : 0) + uvCount + normalCount;
        if (elements > kMostElementsRead - m_elementsRead)
            throw tooLarge("its meshes, each use counted, hold more than " +
                           std::to_string(kMostElementsRead) + " accessor elements");
        m_elementsRead += elements;

        std::vector<float> positions = readFloats(gltf, position->second, 3);

        std::vector<std::uint32_t> indices;
        if (primitive.indices >= 0) {
            indices = readIndices(gltf, primitive.indices);
        } else {
            indices.resize(vertexCount);
            std::iota(indices.begin(), indices.end(), 0u);
        }
        // Every index is checked before triangleList, makeFlat or the strips read positions
        // through it.
        for (std::uint32_t index : indices)
            if (index >= vertexCount)
                throw malformed(label + ": index " + std::to_string(index) + " beyond its " +
                                std::to_string(vertexCount) + " vertices");
        std::vector<std::uint32_t> triangles = triangleList(primitive.mode, indices);
        // A primitive with too few indices to form a triangle is skipped without a warning.
        if (triangles.empty()) continue;

        std::vector<float> uvs;
        if (const auto uv = primitive.attributes.find("TEXCOORD_0"); uv != primitive.attributes.end())
            uvs = readFloats(gltf, uv->second, 2);
        std::vector<float> normals;
        if (const auto normal = primitive.attributes.find("NORMAL"); normal != primitive.attributes.end())
            normals = readFloats(gltf, normal->second, 3);
        else
            makeFlat(positions, uvs, triangles, normals);
        // include refuses non-finite positions, so the replacements below only face bad normals
        // and uvs.
        include(world, positions, label);
        if (const std::size_t replaced = replaceNonFiniteNormals(positions, triangles, normals))
            warn(label + ": " + std::to_string(replaced) + (replaced == 1 ? " normal is" : " normals are") +
                 " not finite; replaced by the normal of the faces around the vertex");
        if (const std::size_t replaced = replaceNonFiniteUvs(uvs))
            warn(label + ": " + std::to_string(replaced) +
                 (replaced == 1 ? " texture coordinate pair is" : " texture coordinate pairs are") +
                 " not finite; replaced by (0, 0)");
        // The survey sees the mesh's own positions under the world transform, before any bake
        // rewrites them.
        survey(world, positions, triangles);
        // Baking comes after include and survey, which both take unbaked positions with the world
        // transform; the baked positions then feed the area test and the strips.
        if (placement) bake(*placement, positions, normals, label);
        // Once any primitive has a triangle with area, the test is skipped for all later ones.
        if (!m_anyTriangleWithArea) m_anyTriangleWithArea = anyTriangleWithArea(positions, triangles);

        // The surface counts against the instance limit only once it is sure to be added.
        countInstance();
        creo_host::Surface surface;
        // Cached per material index, so each material's appearance is created once however many
        // primitives use it.
        surface.properties = surfaceProperties(primitive.material);
        m_lostFeatures.countSurface(
            primitive, primitive.material >= 0 && primitive.material < static_cast<int>(gltf.materials.size())
                           ? &gltf.materials[primitive.material]
                           : nullptr);
        surface.withUvs = !uvs.empty();
        // Strips index the vertex arrays; positions are sent scaled from metres to millimetres,
        // normals unchanged.
        for (const IndexStrip& indexStrip : stripify(triangles, positions.size() / 3)) {
            creo_host::Strip strip;
            for (std::uint32_t v : indexStrip) {
                ProARStripVertex vertex{};
                for (int k = 0; k < 3; ++k) {
                    vertex.normal[k] = normals[3 * v + k];
                    vertex.position[k] = positions[3 * v + k] * kMillimetresPerMetre;
                }
                strip.vertices.push_back(vertex);
                // glTF's v runs down the image, the host's up.
                if (surface.withUvs) strip.uvs.push_back(ProARStripUv{uvs[2 * v], 1.0 - uvs[2 * v + 1]});
            }
            surface.strips.push_back(std::move(strip));
        }
        m_summary.surfaces += 1;
        m_summary.triangles += triangles.size() / 3;
        m_summary.strips += surface.strips.size();
        model.surfaces.push_back(std::move(surface));
    }
}

namespace {

// A vertex (in millimetres) in single-precision range.
void checkNumberRange(const Vector3& vertex, const std::string& label)
{
    // Non-finite coordinates are let through: include refuses them in the mesh's own positions
    // before this runs.
    for (double coordinate : vertex)
        if (std::isfinite(coordinate) && !fitsFloat(coordinate))
            throw malformed(label + ": a vertex lies beyond the renderer's number range (" +
                            numberText(coordinate) + " mm)");
}

// A vertex (in millimetres) within the extent the renderer traces.
void checkExtent(const Vector3& vertex, const std::string& label)
{
    if (const std::optional<double> far = beyondExtent(vertex))
        throw tooLarge(label + ": a vertex lies " + numberText(*far) +
                       " mm from the origin; the renderer takes models within " + extentLimitText());
}

}  // namespace

void HostSceneBuilder::include(const Transform& world, const std::vector<float>& positions,
                               const std::string& label)
{
    for (std::size_t i = 0; i + 2 < positions.size(); i += 3) {
        // Positions are converted to millimetres before any check, so a coordinate of 1.5 m is
        // checked as 1500 mm.
        const Vector3 local{positions[i] * kMillimetresPerMetre, positions[i + 1] * kMillimetresPerMetre,
                            positions[i + 2] * kMillimetresPerMetre};
        for (double coordinate : local)
            if (!std::isfinite(coordinate))
                throw malformed(label + ": a vertex position is not a finite number (" +
                                numberText(coordinate) + ")");
        const Vector3 point = world.applyToPoint(local);
        // The mesh's own point and the placed point are both checked, range first for each, so a
        // point beyond single precision is reported as such rather than as lying too far.
        for (const Vector3& p : {local, point}) checkNumberRange(p, label);
        for (const Vector3& p : {local, point}) checkExtent(p, label);
        // A placed point that is not finite passes both checks above and is left out of the
        // bounds.
        if (!std::isfinite(point[0]) || !std::isfinite(point[1]) || !std::isfinite(point[2])) continue;
        for (int k = 0; k < 3; ++k) {
            // The first point seeds both corners of the box; m_anyPoint tells later points to
            // compare against them.
            m_lowest[k] = m_anyPoint ? std::min(m_lowest[k], point[k]) : point[k];
            m_highest[k] = m_anyPoint ? std::max(m_highest[k], point[k]) : point[k];
        }
        m_anyPoint = true;
    }
}

void HostSceneBuilder::bake(const Transform& placement, std::vector<float>& positions,
                            std::vector<float>& normals, const std::string& label) const
{
    for (std::size_t i = 0; i + 2 < positions.size(); i += 3) {
        // Vertices are placed in millimetres, checked, and stored back in metres: a vertex at x =
        // 0.1 m under a 2 m translation along x becomes 100 + 2000 = 2100 mm, stored as 2.1 m.
        const Vector3 placed = placement.applyToPoint({positions[i] * kMillimetresPerMetre,
                                                       positions[i + 1] * kMillimetresPerMetre,
                                                       positions[i + 2] * kMillimetresPerMetre});
        // The renderer takes these as the mesh's own coordinates.
        checkNumberRange(placed, label);
        checkExtent(placed, label);
        for (int k = 0; k < 3; ++k) positions[i + k] = static_cast<float>(placed[k] / kMillimetresPerMetre);
    }
    for (std::size_t i = 0; i + 2 < normals.size(); i += 3) {
        // Normals go through applyToNormal, kept apart from the points, because the placement may
        // scale its axes unequally.
        const Vector3 normal = placement.applyToNormal({normals[i], normals[i + 1], normals[i + 2]});
        for (int k = 0; k < 3; ++k) normals[i + k] = static_cast<float>(normal[k]);
    }
}

void HostSceneBuilder::checkPrecision()
{
    if (!m_anyPoint) return;
    // extent is the box's largest side, farthest its largest absolute coordinate: a box from (-5,
    // 0, 0) to (10, 2, 1) gives extent 15 and farthest 10.
    double extent = 0.0, farthest = 0.0;
    for (int axis = 0; axis < 3; ++axis) {
        extent = std::max(extent, m_highest[axis] - m_lowest[axis]);
        farthest = std::max({farthest, std::abs(m_lowest[axis]), std::abs(m_highest[axis])});
    }
    // Every vertex at one point: no surface to show at any size.
    if (extent == 0.0) return;
    // No view gets a finer step at the model than at the near plane.
    const double finest = finestViewStep();
    // This error depends only on the finest step any view can give at the near plane, so no choice
    // of view would help.
    if (extent < kRoundingSteps * finest)
        throw HostError(ExitStatus::BadInput,
                        "model too small for the renderer: it is " + numberText(extent) +
                            " mm across; no view shows it, as the renderer shows nothing nearer to the eye "
                            "than its near plane (" +
                            numberText(kRendererNearPlane) + " mm), where its numbers step by " +
                            roundedText(finest) + " mm, and a model keeps its shape only " +
                            numberText(kRoundingSteps * finest) + " mm across or more");
    // Otherwise the single-precision step at the model's farthest coordinate decides only a
    // warning.
    const double step = floatStep(farthest);
    if (extent < kRoundingSteps * step)
        warn("the model is " + roundedText(extent) + " mm across at " + roundedText(farthest) +
             " mm from the origin, where the renderer's numbers step by " + roundedText(step) +
             " mm: it keeps its shape only " + roundedText(kRoundingSteps * step) +
             " mm across or more, and may show as a speck or not at all");
    else if (const std::optional<std::string> lost = m_erasedDetail.warning())
        warn(*lost);
}

void HostSceneBuilder::survey(const Transform& world, const std::vector<float>& positions,
                              const std::vector<std::uint32_t>& triangles)
{
    // Corner by corner, so that a large primitive needs no second copy.
    const auto placed = [&](std::uint32_t v) {
        // Each corner is placed on demand, so a large primitive needs no placed copy of its
        // positions.
        return world.applyToPoint({positions[3 * v] * kMillimetresPerMetre,
                                   positions[3 * v + 1] * kMillimetresPerMetre,
                                   positions[3 * v + 2] * kMillimetresPerMetre});
    };
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const Vector3 a = placed(triangles[t]), b = placed(triangles[t + 1]), c = placed(triangles[t + 2]);
        // Each triangle feeds the detail tally, and the near-plane cut when one was prepared.
        m_erasedDetail.addTriangle(a, b, c);
        if (m_nearPlaneCut) m_nearPlaneCut->addTriangle(a, b, c);
    }
}

void HostSceneBuilder::boundEyeReach(const Transform& world)
{
    // The renderer places the model's meshes by its world transform in
    // metres; the inverse's entries, summed, bound how far it carries a
    // ray's start (the cofactors over the determinant, from millimetres).
    const auto m = [&](int row, int column) {
        return world.at(row, column);
    };
    double cofactors = 0.0;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            // For the identity transform, only the three diagonal cofactors are 1 and the rest 0,
            // so the sum is 3 and the determinant 1.
            const int r1 = (row + 1) % 3, r2 = (row + 2) % 3, c1 = (column + 1) % 3, c2 = (column + 2) % 3;
            cofactors += std::abs(m(r1, c1) * m(r2, c2) - m(r1, c2) * m(r2, c1));
        }
    // A zero determinant makes inverseSpread infinite or NaN, so reach comes out at or below zero,
    // or NaN, and is skipped below.
    const double determinant = std::abs(
        dot({m(0, 0), m(0, 1), m(0, 2)}, cross({m(1, 0), m(1, 1), m(1, 2)}, {m(2, 0), m(2, 1), m(2, 2)})));
    const double inverseSpread = cofactors / determinant * kMillimetresPerMetre;
    const Vector3 offset = world.translation();
    const double translation = std::max({std::abs(offset[0]), std::abs(offset[1]), std::abs(offset[2])});
    // kMillimetresPerMetre cancels out: for an unscaled, unrotated placement, reach is
    // kRendererMeshSpaceReach / 3 less the largest translation component.
    const double reach = kRendererMeshSpaceReach / inverseSpread * kMillimetresPerMetre - translation;
    // A mesh the renderer does not place (scaled to nothing) bounds nothing.
    if (std::isfinite(reach) && reach > 0.0) m_eyeReach = std::min(m_eyeReach, reach);
}

void HostSceneBuilder::prepareNearPlaneCut(const SceneRequest& request)
{
    const tinygltf::Model& model = m_document.model();
    // Without cameras there is no cut, and survey skips it.
    if (model.cameras.empty()) return;
    // Depth first and in order, as the scene's models are placed, up to
    // the first camera; what the building refuses ends the search.
    std::vector<std::tuple<int, Transform, std::size_t>> pending;
    const std::vector<int> roots = m_document.rootNodes();
    // Roots and children are pushed in reverse so they pop in file order, depth first, matching
    // the order in which visit and fold meet nodes.
    for (auto root = roots.rbegin(); root != roots.rend(); ++root)
        pending.emplace_back(*root, Transform(), 1);
    while (!pending.empty()) {
        const auto [node, parentWorld, depth] = pending.back();
        pending.pop_back();
        // A node the walk would refuse ends the search with no cut, as the build throws at that
        // node anyway.
        if (node < 0 || node >= static_cast<int>(model.nodes.size()) || depth > kDeepestNodeNesting) return;
        const tinygltf::Node& gltfNode = model.nodes[node];
        const Transform world = parentWorld * inMillimetres(Transform::ofNode(gltfNode));
        if (gltfNode.camera >= 0 && gltfNode.camera < static_cast<int>(model.cameras.size())) {
            try {
                // The view is made before any bounds exist, so an empty sphere is passed.
                m_nearPlaneCut.emplace(cameraView(model.cameras[gltfNode.camera], world, BoundingSphere{},
                                                  request.width, request.height));
                m_cutCamera = gltfNode.camera;
            } catch (const std::invalid_argument&) {
                // A camera without axes is replaced whatever it has in view.
            }
            // The search stops at the first camera even when its view fails, so no later camera
            // gets a cut.
            return;
        }
        for (auto child = gltfNode.children.rbegin(); child != gltfNode.children.rend(); ++child)
            pending.emplace_back(*child, world, depth + 1);
    }
}

BoundingSphere HostSceneBuilder::boundingSphere() const
{
    // With no point seen, an empty sphere is returned.
    if (!m_anyPoint) return BoundingSphere{};
    // The box's circumscribed sphere: never smaller than the model's.
    return BoundingSphere{(m_lowest + m_highest) * 0.5, length(m_highest - m_lowest) * 0.5};
}

ProSurfaceProperties HostSceneBuilder::surfaceProperties(int material)
{
    const tinygltf::Model& model = m_document.model();
    // A missing material falls back to -1, the default, so each primitive naming one warns while
    // sharing the default's cache entry.
    if (material >= static_cast<int>(model.materials.size())) {
        warn("a primitive names missing material " + std::to_string(material) +
             "; the default material applies");
        material = -1;
    }
    if (const auto found = m_surfaceProperties.find(material); found != m_surfaceProperties.end())
        return found->second;

    // Material -1 keeps the default values and default appearance name.
    MaterialValues values;
    std::wstring name = defaultAppearanceName();
    if (material >= 0) {
        values = MaterialValues::of(model.materials[material], m_warnings);
        name = m_appearanceNames[material];
    }
    const auto colorTexture = textureFile(values.baseColorTexture);
    const auto normalTexture = textureFile(values.normalTexture);
    const ProSurfaceProperties properties =
        creo_host::createSurfaceProperties(appearanceOf(values, name, colorTexture, normalTexture));
    m_surfaceProperties.emplace(material, properties);
    return properties;
}

std::optional<std::filesystem::path> HostSceneBuilder::textureFile(int texture)
{
    if (texture < 0) return std::nullopt;
    std::optional<std::filesystem::path> file = m_textures.fileOf(texture);
    // The path is measured in wide characters, as the host takes it; one of PRO_AR_TEXT_SIZE
    // characters or more is dropped with a warning, and the surface goes without that texture.
    if (file && wideFromUtf8(file->string()).size() >= PRO_AR_TEXT_SIZE) {
        warn("texture path " + shortened(file->string(), PRO_AR_TEXT_SIZE) +
             " is too long for the host; ignored");
        return std::nullopt;
    }
    return file;
}

std::vector<creo_host::Light> HostSceneBuilder::fileLights()
{
    const tinygltf::Model& model = m_document.model();
    std::vector<creo_host::Light> lights;
    // Lights come in walk order, one for each node that names them, so a light used by two nodes
    // gives two host lights with distinct names.
    for (const auto& [index, world] : m_placedLights) {
        if (index < 0 || index >= static_cast<int>(model.lights.size())) {
            warn("a node names missing light " + std::to_string(index) + "; ignored");
            continue;
        }
        const tinygltf::Light& gltfLight = model.lights[index];
        const std::string lightLabel =
            "light " + std::to_string(index) +
            (gltfLight.name.empty() ? "" : " (" + quotedWord(gltfLight.name) + ")");
        // Lights the document found outside glTF's ranges are skipped with its reason.
        if (const auto outside = m_document.lightsOutsideGltfRanges().find(index);
            outside != m_document.lightsOutsideGltfRanges().end()) {
            warn(lightLabel + ": " + outside->second + "; ignored");
            continue;
        }
        creo_host::Light light;
        if (gltfLight.type == "directional") {
            light.type = PRO_AR_LIGHT_DIRECTIONAL;
        } else if (gltfLight.type == "point") {
            light.type = PRO_AR_LIGHT_POINT;
        } else if (gltfLight.type == "spot") {
            light.type = PRO_AR_LIGHT_SPOT;
            light.spotAngle = gltfLight.spot.outerConeAngle;  // half-angle, radians, as the host takes it
        } else {
            warn("light " + std::to_string(index) + " of type " + quotedWord(gltfLight.type) + " ignored");
            continue;
        }
        std::wstring name = wideFromUtf8(gltfLight.name);
        if (name.empty()) name = L"light " + std::to_wstring(index);
        light.name = uniqueLightName(name, m_lightNames);
        // Colour components the file omits keep the Light's own values; negative components and a
        // negative intensity are raised to zero.
        for (int k = 0; k < 3 && k < static_cast<int>(gltfLight.color.size()); ++k)
            light.color[k] = std::max(0.0, gltfLight.color[k]);
        // The glTF intensity is divided by kLumensPerWatt before it reaches the renderer.
        light.intensity = std::max(0.0, gltfLight.intensity) / kLumensPerWatt;
        const std::string largest = numberText(std::numeric_limits<float>::max());
        // Each value is checked alone first, then the products below, so the message names which
        // of the two overflowed.
        for (double value : {light.color[0], light.color[1], light.color[2], light.intensity})
            if (!fitsFloat(value))
                throw malformed(lightLabel +
                                " has a colour or intensity beyond the renderer's number range (" +
                                numberText(value) + "; it takes at most " + largest + ")");
        // The renderer takes colour times intensity as the light's power.
        for (double colour : light.color)
            if (!fitsFloat(colour * light.intensity))
                throw malformed(lightLabel +
                                "'s colour times intensity lies beyond the renderer's number range (" +
                                numberText(colour * light.intensity) +
                                (light.type == PRO_AR_LIGHT_DIRECTIONAL ? " W/m^2" : " W/sr") +
                                "; it takes at most " + largest + ")");
        // Lights shine along their node's -Z; the host wants a target point.
        // The add-in rounds both points to single precision and takes the
        // direction from their difference.
        const Vector3 aim = normalized(world.applyToDirection({0.0, 0.0, -1.0}));
        if (light.type == PRO_AR_LIGHT_DIRECTIONAL) {
            // Only the direction counts: points 1 m from the origin give it
            // to single precision, the same wherever the node lies.
            light.position = aim * -kMillimetresPerMetre;
            light.target = {0.0, 0.0, 0.0};
        } else {
            // Point and spot lights sit at their node's origin, checked against the extent like
            // any vertex.
            light.position = world.applyToPoint({0.0, 0.0, 0.0});
            if (const std::optional<double> far = beyondExtent(light.position))
                throw tooLarge(lightLabel + " lies " + numberText(*far) +
                               " mm from the origin; the renderer takes lights within " + extentLimitText());
            // A target as far ahead as the light lies from the origin (1 m
            // at least) survives the rounding of both points, which grows
            // with that distance.
            light.target = light.position + aim * std::max(kMillimetresPerMetre, length(light.position));
        }
        lights.push_back(light);
    }
    return lights;
}

creo_host::Light HostSceneBuilder::environmentLight(const std::filesystem::path& image)
{
    // The renderer would drop an image it cannot decode with only a log
    // record that the add-in's log does not keep.
    if (const std::optional<std::string> problem = imageFileProblem(image))
        throw HostError(ExitStatus::BadInput,
                        "cannot read environment image " + shownPath(image.string()) + ": " + *problem);
    std::error_code error;
    // The path is made absolute before its length is measured, as that absolute form is what the
    // light carries.
    const std::filesystem::path absolute = std::filesystem::absolute(image, error);
    if (wideFromUtf8(absolute.string()).size() >= PRO_AR_PATH_SIZE)
        throw HostError(ExitStatus::BadInput, "the environment image's path is too long for the host: " +
                                                  shownPath(absolute.string()));
    creo_host::Light light;
    light.type = PRO_AR_LIGHT_HDRI;
    // Named through the same set as the file lights, so it cannot share a name with one.
    light.name = uniqueLightName(L"environment", m_lightNames);
    light.hdriPath = wideFromUtf8(absolute.string());
    return light;
}

void HostSceneBuilder::warn(const std::string& message)
{
    // Duplicates are dropped, so a message raised for each primitive or instance appears once, in
    // order of first appearance.
    if (std::find(m_warnings.begin(), m_warnings.end(), message) == m_warnings.end())
        m_warnings.push_back(message);
}

}  // namespace vlr_host
