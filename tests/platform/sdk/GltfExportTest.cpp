// glTF export, read back with tinygltf: geometry, transforms, materials,
// camera and lights survive the round trip.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <optional>

#include <tiny_gltf.h>

#include "SdkFixture.h"
#include "tests/support/GltfValidation.h"
#include "tests/support/SaveTargets.h"

namespace {

class GltfExport : public SdkFixture {
protected:
    // Order matters here: the base fixture is set up first, and the uber context is built from
    // m_system, so the material system must exist before makeUberContext runs.
    void SetUp() override
    {
        SdkFixture::SetUp();
        m_scene = makeScene();
        m_system = makeMaterialSystem();
        m_uber = makeUberContext(m_system);
    }

    // Exports only m_scene (a scene count of 1) with the fixture's context and uber context,
    // passing 0 as the last argument. The raw status comes back so tests can compare it with
    // VLR_SUCCESS or with a specific error.
    int exportTo(const std::string& file)
    {
        return vlrExportToGLTF(file.c_str(), m_context, nullptr, m_uber, &m_scene, 1, 0);
    }

    tinygltf::Model load(const std::string& file)
    {
        tinygltf::TinyGLTF loader;
        tinygltf::Model model;
        std::string error, warning;
        // The name's suffix picks the loader: "scene.glb" is read as binary, and anything else
        // (such as "scene.gltf") as ASCII. A failed load only records a test failure with
        // tinygltf's error text; the model is still returned, possibly empty.
        const bool binary = file.size() > 4 && file.substr(file.size() - 4) == ".glb";
        const bool ok = binary ? loader.LoadBinaryFromFile(&model, &error, &warning, file)
                               : loader.LoadASCIIFromFile(&model, &error, &warning, file);
        EXPECT_TRUE(ok) << error;
        return model;
    }

    // Returns a committed uber material whose diffuse colour is (r, g, b) and whose diffuse weight
    // is `weight` on all three channels. Callers may set further parameters and commit again, as
    // the material tests below do.
    vlrx_material material(float r, float g, float b, float weight)
    {
        vlrx_material m = makeUberMaterial(m_uber);
        EXPECT_EQ(VLR_SUCCESS, vlrxMaterialSetParameterF(m_uber, m, VLRX_UBER_DIFFUSE_COLOR, r, g, b, 1));
        EXPECT_EQ(VLR_SUCCESS,
                  vlrxMaterialSetParameterF(m_uber, m, VLRX_UBER_DIFFUSE_WEIGHT, weight, weight, weight, 1));
        EXPECT_EQ(VLR_SUCCESS, vlrxMaterialCommit(m_uber, m));
        return m;
    }

    // rfind at position 0 only matches at the start, so this is a prefix test. It returns the
    // first node in model order whose name begins with `prefix`; for example, "camera" also
    // matches "camera0". It returns nullptr when no node matches.
    const tinygltf::Node* nodeNamed(const tinygltf::Model& model, const std::string& prefix)
    {
        for (const auto& node : model.nodes) {
            if (node.name.rfind(prefix, 0) == 0) return &node;
        }
        return nullptr;
    }

    // These handles are null until SetUp creates them; each test then builds on the same scene.
    vlr_scene m_scene = nullptr;
    vlr_material_system m_system = nullptr;
    vlrx_context m_uber = nullptr;
};

// Triangles, bounds, transform and base colour of each exported shape.
struct ExportedShape {
    // Read back as the index accessor's count divided by 3, so 6 indices give 2 triangles.
    size_t triangles;
    // low and high are the POSITION accessor's min and max, taken before any node transform.
    // matrix is the node's column-major matrix and is empty when the node has none. baseColour is
    // the material's baseColorFactor.
    std::vector<double> low, high, matrix, baseColour;
};

// Walks the first scene's root nodes in order and skips any without a mesh, such as camera and
// light nodes. Only each mesh's first primitive is read. Every at() here throws if the index,
// POSITION attribute or material is absent, so each exported shape must carry all three.
std::vector<ExportedShape> shapesOf(const tinygltf::Model& model)
{
    std::vector<ExportedShape> shapes;
    for (const int index : model.scenes.at(0).nodes) {
        const tinygltf::Node& node = model.nodes.at(index);
        if (node.mesh < 0) continue;
        const tinygltf::Primitive& primitive = model.meshes.at(node.mesh).primitives.at(0);
        const tinygltf::Accessor& positions = model.accessors.at(primitive.attributes.at("POSITION"));
        const auto& material = model.materials.at(primitive.material).pbrMetallicRoughness;
        shapes.push_back({model.accessors.at(primitive.indices).count / 3, positions.minValues,
                          positions.maxValues, node.matrix, material.baseColorFactor});
    }
    return shapes;
}

TEST_F(GltfExport, RoundTripOfShapesMaterialsCameraAndLights)
{
    vlr_shape square = makeSquare();
    // Its vertices (0,0,0), (2,0,0) and (0,3,1) give the bounds low (0,0,0) and high (2,3,1)
    // expected below.
    vlr_shape triangle = makeMesh({0, 0, 0, 2, 0, 0, 0, 3, 1}, {0, 1, 2});
    vlr_shape hidden = makeSquare();
    // This matrix is row-major, with scale 2 and translation (10,20,30) in the last column. glTF
    // stores matrices column-major, so the expected matrix has 2 on the diagonal and 10, 20, 30 at
    // indices 12 to 14.
    const float moved[16] = {2, 0, 0, 10, 0, 2, 0, 20, 0, 0, 2, 30, 0, 0, 0, 1};
    ASSERT_EQ(VLR_SUCCESS, vlrShapeSetTransform(square, 1, moved));
    // The hidden square is attached but invisible, so only two mesh nodes are expected.
    ASSERT_EQ(VLR_SUCCESS, vlrShapeSetVisibility(hidden, 0));
    // Only the square gets a material. Its base colour is expected as colour times weight: (0.8,
    // 0.4, 0.2) × 0.5 = (0.4, 0.2, 0.1), with alpha 1. The triangle has no material and is
    // expected to read back as grey 0.5.
    ASSERT_EQ(VLR_SUCCESS, vlrxShapeAttachMaterial(m_uber, square, material(0.8f, 0.4f, 0.2f, 0.5f)));
    for (vlr_shape shape : {square, triangle, hidden})
        ASSERT_EQ(VLR_SUCCESS, vlrSceneAttachShape(m_scene, shape));

    vlr_camera camera = nullptr;
    ASSERT_EQ(VLR_SUCCESS, vlrContextCreateCamera(m_context, &camera));
    keep(camera);
    // The eye sits at (0,0,5) and looks at the origin with +y up, which puts the camera node's z
    // translation at 5.
    ASSERT_EQ(VLR_SUCCESS, vlrCameraLookAt(camera, 0, 0, 5, 0, 0, 0, 0, 1, 0));
    ASSERT_EQ(VLR_SUCCESS, vlrCameraSetFocalLength(camera, 0.035f));
    // A 36 × 24 mm sensor with a 35 mm focal length gives yfov = 2·atan(0.012/0.035) ≈ 0.661 rad
    // and an aspect ratio of 0.036/0.024 = 1.5.
    ASSERT_EQ(VLR_SUCCESS, vlrCameraSetSensorSize(camera, 0.036f, 0.024f));
    ASSERT_EQ(VLR_SUCCESS, vlrSceneSetCamera(m_scene, camera));

    vlr_light point = nullptr, spot = nullptr, sun = nullptr, sky = nullptr;
    ASSERT_EQ(VLR_SUCCESS, vlrContextCreatePointLight(m_context, &point));
    ASSERT_EQ(VLR_SUCCESS, vlrContextCreateSpotLight(m_context, &spot));
    ASSERT_EQ(VLR_SUCCESS, vlrContextCreateDirectionalLight(m_context, &sun));
    ASSERT_EQ(VLR_SUCCESS, vlrContextCreateSkyLight(m_context, &sky));
    for (vlr_light light : {point, spot, sun, sky}) {
        keep(light);
        ASSERT_EQ(VLR_SUCCESS, vlrSceneAttachLight(m_scene, light));
    }
    // The expected values divide each power by its largest channel: (100, 50, 25) becomes
    // intensity 100 × 683 with colour (1, 0.5, 0.25), and (0, 3, 1.5) becomes 3 × 683 with colour
    // (0, 1, 0.5).
    ASSERT_EQ(VLR_SUCCESS, vlrPointLightSetRadiantPower3f(point, 100, 50, 25));
    ASSERT_EQ(VLR_SUCCESS, vlrSpotLightSetRadiantPower3f(spot, 2, 2, 2));
    ASSERT_EQ(VLR_SUCCESS, vlrSpotLightSetConeShape(spot, 0.5f, 0.5f));
    ASSERT_EQ(VLR_SUCCESS, vlrDirectionalLightSetRadiantPower3f(sun, 0, 3, 1.5f));

    // Entries follow attach order: the square, then the triangle. The square's bounds stay in its
    // own space, (0,0,0) to (1,1,0), because its transform goes to the node matrix. The triangle
    // has no transform, so its matrix is empty.
    const std::vector<ExportedShape> expected = {
        {2, {0, 0, 0}, {1, 1, 0}, {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 10, 20, 30, 1}, {0.4, 0.2, 0.1, 1}},
        {1, {0, 0, 0}, {2, 3, 1}, {}, {0.5, 0.5, 0.5, 1}},
    };
    // Both formats must give identical results. Each iteration exports afresh to its own file
    // name.
    for (const std::string name : {"scene.gltf", "scene.glb"}) {
        ASSERT_EQ(VLR_SUCCESS, exportTo(path(name))) << name;
        const tinygltf::Model model = load(path(name));
        const std::vector<ExportedShape> shapes = shapesOf(model);
        ASSERT_EQ(expected.size(), shapes.size()) << name << ": one node per visible shape";
        for (size_t i = 0; i < shapes.size(); ++i) {
            EXPECT_EQ(expected[i].triangles, shapes[i].triangles);
            EXPECT_EQ(expected[i].low, shapes[i].low);
            EXPECT_EQ(expected[i].high, shapes[i].high);
            EXPECT_EQ(expected[i].matrix, shapes[i].matrix);
            ASSERT_EQ(4u, shapes[i].baseColour.size());
            // Compared with a tolerance because the colour passes through float before being
            // written as double.
            for (int c = 0; c < 4; ++c) EXPECT_NEAR(expected[i].baseColour[c], shapes[i].baseColour[c], 1e-6);
        }

        ASSERT_EQ(1u, model.cameras.size());
        // With an absolute tolerance of 1e-6, this pins the vertical field of view derived from
        // sensor height and focal length.
        EXPECT_NEAR(2 * std::atan(0.012 / 0.035), model.cameras[0].perspective.yfov, 1e-6);
        EXPECT_NEAR(1.5, model.cameras[0].perspective.aspectRatio, 1e-6);
        const tinygltf::Node* cameraNode = nodeNamed(model, "camera");
        ASSERT_NE(nullptr, cameraNode);
        // In a column-major 4 × 4 matrix, index 14 is the z translation.
        EXPECT_NEAR(5.0, cameraNode->matrix.at(14), 1e-6) << "camera at z = 5";

        // glTF's photometric units: candela from W/sr, lux from W/m^2, at
        // 683 lm/W.
        const struct {
            const char* type;
            double intensity;
            std::vector<double> colour;
        } lights[] = {
            {"point", 100 * 683.0, {1, 0.5, 0.25}},
            {"spot", 2 * 683.0, {1, 1, 1}},
            {"directional", 3 * 683.0, {0, 1, 0.5}},
        };
        // Only three glTF lights are expected from four attached. Indexing below assumes they keep
        // the point, spot, directional attach order.
        ASSERT_EQ(std::size(lights), model.lights.size()) << "the sky light has no glTF form";
        for (size_t i = 0; i < std::size(lights); ++i) {
            EXPECT_EQ(lights[i].type, model.lights[i].type);
            // The tolerance is relative (1e-9 of the value) because intensities reach 68300.
            EXPECT_NEAR(lights[i].intensity, model.lights[i].intensity, 1e-9 * lights[i].intensity);
            EXPECT_EQ(lights[i].colour, model.lights[i].color);
        }
        // Even with both cone parameters set to 0.5, the written inner cone must be strictly
        // narrower than the outer one.
        EXPECT_LT(model.lights[1].spot.innerConeAngle, model.lights[1].spot.outerConeAngle);
    }
    // The .gltf export writes its buffer beside the file, named after it (scene.gltf gives
    // scene.bin), and that file must still be there after the later .glb export.
    EXPECT_TRUE(std::filesystem::exists(path("scene.bin")));
    EXPECT_VALID_GLTF(path("scene.gltf"), path("scene.glb"));
}

TEST_F(GltfExport, AnEmptySceneExportsAValidFile)
{
    // Even with nothing attached, each format must hold exactly one scene, which is the default
    // scene and has no root nodes.
    for (const std::string name : {"empty.gltf", "empty.glb"}) {
        ASSERT_EQ(VLR_SUCCESS, exportTo(path(name))) << name;
        const tinygltf::Model model = load(path(name));
        ASSERT_EQ(1u, model.scenes.size()) << name;
        EXPECT_EQ(0, model.defaultScene) << name;
        EXPECT_TRUE(model.scenes[0].nodes.empty()) << name;
    }
    EXPECT_VALID_GLTF(path("empty.gltf"), path("empty.glb"));
}

TEST_F(GltfExport, MaterialsMapToMetallicRoughnessTransmissionAndTextures)
{
    vlr_shape textured = makeSquare();
    vlr_shape glass = makeSquare();
    vlr_shape metal = makeSquare();
    vlr_material_node node = nullptr;
    ASSERT_EQ(VLR_SUCCESS, vlrMaterialSystemCreateNode(m_system, VLR_MATERIAL_NODE_IMAGE_TEXTURE, &node));
    keep(node);
    // The image is 2 × 1: opaque red, then opaque blue. Below, the exported image must hold these
    // 8 bytes exactly.
    ASSERT_EQ(VLR_SUCCESS, vlrMaterialNodeSetInputImageData(
                               node, "data", makeImage(2, 1, {255, 0, 0, 255, 0, 0, 255, 255})));

    // The helper commits a white diffuse first. The diffuse colour is then rebound to the texture
    // node and committed again.
    vlrx_material texturedMaterial = material(1, 1, 1, 1);
    ASSERT_EQ(VLR_SUCCESS,
              vlrxMaterialSetParameterN(m_uber, texturedMaterial, VLRX_UBER_DIFFUSE_COLOR, node));
    ASSERT_EQ(VLR_SUCCESS, vlrxMaterialCommit(m_uber, texturedMaterial));
    vlrx_material glassMaterial = material(1, 1, 1, 1);
    ASSERT_EQ(VLR_SUCCESS,
              vlrxMaterialSetParameterF(m_uber, glassMaterial, VLRX_UBER_REFRACTION_WEIGHT, 1, 1, 1, 1));
    ASSERT_EQ(VLR_SUCCESS, vlrxMaterialSetParameterF(m_uber, glassMaterial, VLRX_UBER_REFRACTION_IOR, 1.33f,
                                                     1.33f, 1.33f, 1));
    ASSERT_EQ(VLR_SUCCESS, vlrxMaterialSetParameterF(m_uber, glassMaterial, VLRX_UBER_REFRACTION_ROUGHNESS,
                                                     .125f, .125f, .125f, 1));
    ASSERT_EQ(VLR_SUCCESS, vlrxMaterialCommit(m_uber, glassMaterial));
    // A metal's diffuse layer has no weight; its colour is the reflection's.
    vlrx_material metalMaterial = material(1, 1, 1, 0);
    ASSERT_EQ(VLR_SUCCESS,
              vlrxMaterialSetParameterF(m_uber, metalMaterial, VLRX_UBER_REFLECTION_WEIGHT, 1, 1, 1, 1));
    ASSERT_EQ(VLR_SUCCESS, vlrxMaterialSetParameterF(m_uber, metalMaterial, VLRX_UBER_REFLECTION_COLOR, .75f,
                                                     .5f, .25f, 1));
    ASSERT_EQ(VLR_SUCCESS, vlrxMaterialSetParameterF(m_uber, metalMaterial, VLRX_UBER_REFLECTION_ROUGHNESS,
                                                     .25f, .25f, .25f, 1));
    ASSERT_EQ(VLR_SUCCESS, vlrxMaterialSetParameterU(m_uber, metalMaterial, VLRX_UBER_REFLECTION_MODE, 2));
    ASSERT_EQ(VLR_SUCCESS,
              vlrxMaterialSetParameterF(m_uber, metalMaterial, VLRX_UBER_REFLECTION_METALNESS, 1, 1, 1, 1));
    // An emission colour of (1, 0.5, 0) with weight 4 is expected as emissiveFactor (1, 0.5, 0)
    // plus an emissive strength of 4 in its own extension.
    ASSERT_EQ(VLR_SUCCESS,
              vlrxMaterialSetParameterF(m_uber, metalMaterial, VLRX_UBER_EMISSION_COLOR, 1, 0.5f, 0, 1));
    ASSERT_EQ(VLR_SUCCESS,
              vlrxMaterialSetParameterF(m_uber, metalMaterial, VLRX_UBER_EMISSION_WEIGHT, 4, 4, 4, 1));
    ASSERT_EQ(VLR_SUCCESS, vlrxMaterialCommit(m_uber, metalMaterial));

    ASSERT_EQ(VLR_SUCCESS, vlrxShapeAttachMaterial(m_uber, textured, texturedMaterial));
    ASSERT_EQ(VLR_SUCCESS, vlrxShapeAttachMaterial(m_uber, glass, glassMaterial));
    ASSERT_EQ(VLR_SUCCESS, vlrxShapeAttachMaterial(m_uber, metal, metalMaterial));
    for (vlr_shape shape : {textured, glass, metal})
        ASSERT_EQ(VLR_SUCCESS, vlrSceneAttachShape(m_scene, shape));

    ASSERT_EQ(VLR_SUCCESS, exportTo(path("materials.glb")));
    const tinygltf::Model model = load(path("materials.glb"));
    // Materials are expected in attach order: textured, glass, metal.
    ASSERT_EQ(3u, model.materials.size());

    const tinygltf::Material& texturedOut = model.materials[0];
    const int texture = texturedOut.pbrMetallicRoughness.baseColorTexture.index;
    ASSERT_GE(texture, 0);
    const tinygltf::Image& image = model.images.at(model.textures.at(texture).source);
    EXPECT_EQ(2, image.width);
    ASSERT_EQ(8u, image.image.size());
    EXPECT_EQ((std::vector<unsigned char>{255, 0, 0, 255, 0, 0, 255, 255}), image.image);
    // A material with no reflection layer is expected to be fully rough and not metallic.
    EXPECT_DOUBLE_EQ(1.0, texturedOut.pbrMetallicRoughness.roughnessFactor) << "no reflection: matte";
    EXPECT_DOUBLE_EQ(0.0, texturedOut.pbrMetallicRoughness.metallicFactor);

    const tinygltf::Material& glassOut = model.materials[1];
    ASSERT_TRUE(glassOut.extensions.count("KHR_materials_transmission"));
    EXPECT_DOUBLE_EQ(
        1.0,
        glassOut.extensions.at("KHR_materials_transmission").Get("transmissionFactor").GetNumberAsDouble());
    ASSERT_TRUE(glassOut.extensions.count("KHR_materials_ior"));
    EXPECT_NEAR(1.33, glassOut.extensions.at("KHR_materials_ior").Get("ior").GetNumberAsDouble(), 1e-6);
    // Glass has no reflection roughness set, so the exported roughness is expected to come from
    // the refraction roughness, 0.125.
    EXPECT_DOUBLE_EQ(0.125, glassOut.pbrMetallicRoughness.roughnessFactor) << "the refraction's roughness";

    const tinygltf::Material& metalOut = model.materials[2];
    EXPECT_DOUBLE_EQ(1.0, metalOut.pbrMetallicRoughness.metallicFactor);
    EXPECT_EQ((std::vector<double>{.75, .5, .25, 1}), metalOut.pbrMetallicRoughness.baseColorFactor);
    EXPECT_DOUBLE_EQ(0.25, metalOut.pbrMetallicRoughness.roughnessFactor);
    EXPECT_EQ((std::vector<double>{1, 0.5, 0}), metalOut.emissiveFactor);
    EXPECT_DOUBLE_EQ(4.0, metalOut.extensions.at("KHR_materials_emissive_strength")
                              .Get("emissiveStrength")
                              .GetNumberAsDouble());
    EXPECT_VALID_GLTF(path("materials.glb"));
}

// Transparency reads back from transmission as 0.9 x transmission; what
// full transmission cannot give is written as the colour's alpha.
TEST_F(GltfExport, TransparencyIsWrittenAsTheTransmissionThatReadsBackAsIt)
{
    // In each case, transmission is the expected transmissionFactor and alpha the expected
    // base-colour alpha. The values fit transmission = transparency / 0.9 up to 1: 0.45 gives 0.5,
    // and 0.9 gives 1. At 0.96, transmission stays 1 and alpha becomes 0.04.
    const struct Case {
        float transparency;
        double transmission;  // 0: no transmission written
        double alpha;         // below 1: blended
    } cases[] = {
        {0.f, 0.0, 1.0},
        {0.45f, 0.5, 1.0},
        {0.9f, 1.0, 1.0},
        {0.96f, 1.0, 0.04},
    };
    // One square and one material per case, attached in case order, so material i belongs to case
    // i.
    for (const Case& c : cases) {
        vlrx_material see = material(1, 1, 1, 1);
        ASSERT_EQ(VLR_SUCCESS, vlrxMaterialSetParameterF(m_uber, see, VLRX_UBER_TRANSPARENCY, c.transparency,
                                                         c.transparency, c.transparency, 1));
        ASSERT_EQ(VLR_SUCCESS,
                  vlrxMaterialSetParameterF(m_uber, see, VLRX_UBER_REFRACTION_IOR, 1.25f, 1.25f, 1.25f, 1));
        ASSERT_EQ(VLR_SUCCESS, vlrxMaterialCommit(m_uber, see));
        vlr_shape shape = makeSquare();
        ASSERT_EQ(VLR_SUCCESS, vlrxShapeAttachMaterial(m_uber, shape, see));
        ASSERT_EQ(VLR_SUCCESS, vlrSceneAttachShape(m_scene, shape));
    }
    ASSERT_EQ(VLR_SUCCESS, exportTo(path("transparent.gltf")));
    const tinygltf::Model model = load(path("transparent.gltf"));
    ASSERT_EQ(std::size(cases), model.materials.size());
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.transparency);
        const tinygltf::Material& out = model.materials[i];
        const auto transmission = out.extensions.find("KHR_materials_transmission");
        // The transmission extension must be present exactly when a positive transmission is
        // expected, so transparency 0 writes none.
        ASSERT_EQ(c.transmission > 0.0, transmission != out.extensions.end());
        if (c.transmission > 0.0) {
            EXPECT_NEAR(c.transmission, transmission->second.Get("transmissionFactor").GetNumberAsDouble(),
                        1e-6);
            // The IOR of 1.25 is checked only for materials that carry transmission.
            EXPECT_NEAR(1.25, out.extensions.at("KHR_materials_ior").Get("ior").GetNumberAsDouble(), 1e-6);
        }
        // Only the case with alpha below 1 (transparency 0.96) is expected to switch to BLEND.
        EXPECT_EQ(c.alpha < 1.0 ? "BLEND" : "OPAQUE", out.alphaMode);
        EXPECT_NEAR(c.alpha, out.pbrMetallicRoughness.baseColorFactor.at(3), 1e-6);
    }
    EXPECT_VALID_GLTF(path("transparent.gltf"));
}

TEST_F(GltfExport, FailuresReturnAStatus)
{
    ASSERT_EQ(VLR_SUCCESS, vlrSceneAttachShape(m_scene, makeSquare()));
    // The folder "missing" is never created, so both formats must fail to open their output with
    // an I/O error.
    EXPECT_EQ(VLR_ERROR_IO_ERROR, exportTo((directory() / "missing" / "scene.gltf").string()));
    EXPECT_EQ(VLR_ERROR_IO_ERROR, exportTo((directory() / "missing" / "scene.glb").string()));
    // A null file name is refused before anything else is checked.
    EXPECT_EQ(VLR_ERROR_NULLPTR, vlrExportToGLTF(nullptr, m_context, nullptr, m_uber, &m_scene, 1, 0));
    // Passing the scene where the context belongs must be rejected as the wrong kind of object.
    EXPECT_EQ(VLR_ERROR_INVALID_OBJECT,
              vlrExportToGLTF(path("a.gltf").c_str(), m_scene, nullptr, m_uber, &m_scene, 1, 0));
    // The reverse swap: the context handle is passed in the scene array.
    vlr_scene notAScene = m_context;
    EXPECT_EQ(VLR_ERROR_INVALID_OBJECT,
              vlrExportToGLTF(path("a.gltf").c_str(), m_context, nullptr, m_uber, &notAScene, 1, 0));
    // A scene count of 0 is an invalid parameter even though the array pointer is valid.
    EXPECT_EQ(VLR_ERROR_INVALID_PARAMETER,
              vlrExportToGLTF(path("a.gltf").c_str(), m_context, nullptr, m_uber, &m_scene, 0, 0));
    // After all these refusals a normal export still succeeds, and the square attached here has no
    // material.
    EXPECT_EQ(VLR_SUCCESS, exportTo(path("ok.gltf"))) << "a material-less shape exports";
}

// A failed export leaves the previous .gltf and .bin byte for byte; a .gltf
// replaced through a link keeps the link, and its .bin lies beside the file
// the link leads to, named after it.
TEST_F(GltfExport, AnExportReplacesOnlyNothingARegularFileOrTheFileALinkLeadsTo)
{
    using test_support::SaveTargetRow;
    ASSERT_EQ(VLR_SUCCESS, vlrSceneAttachShape(m_scene, makeSquare()));
    // Every save-target row is run for both formats, each in its own folder named after the row
    // and the extension.
    for (const std::string extension : {".gltf", ".glb"}) {
        for (const test_support::SaveTargetCase& row : test_support::saveTargetCases()) {
            SCOPED_TRACE(row.name + extension);
            const std::filesystem::path folder = directory() / (row.name + extension);
            std::filesystem::create_directory(folder);
            const SaveTargetRow target(row, folder / ("scene" + extension));
            // Rows the environment cannot set up are reported as skipped and do not fail the test.
            if (!target.available()) {
                std::cout << "[  SKIPPED ] " << row.name << ": cannot be made here\n";
                continue;
            }
            const std::string file = target.path().string();
            // The .bin is derived from the file actually written, which for a link is the file the
            // link leads to, with its extension swapped.
            const std::filesystem::path bin =
                std::filesystem::path(target.savedFile()).replace_extension(".bin");
            // For .gltf, an old .bin is seeded so the test can tell afterwards whether it was
            // replaced or kept whole.
            if (extension == ".gltf") std::ofstream(bin) << SaveTargetRow::kOldBytes;
            // The export's success must match the row's `saved` flag. The lambda turns the status
            // into a bool for run.
            EXPECT_EQ(row.saved, target.run([&] { return exportTo(file) == VLR_SUCCESS; }));
            target.expectKept();
            // strays is given the .bin's name, and the list it returns must be empty.
            EXPECT_EQ(target.strays({bin.filename().string()}), std::vector<std::string>{});
            if (row.saved) {
                // Read from the file written: the .bin lies beside it.
                EXPECT_EQ(1u, load(target.savedFile().string()).meshes.size());
                if (extension == ".gltf") {
                    EXPECT_NE(SaveTargetRow::readAll(bin), SaveTargetRow::kOldBytes) << "the .bin is new";
                }
            } else if (extension == ".gltf") {
                EXPECT_EQ(SaveTargetRow::readAll(bin), SaveTargetRow::kOldBytes) << "the old .bin is whole";
            }
        }
    }
}

TEST_F(GltfExport, TheBufferFileIsReplacedByTheSameRule)
{
    using test_support::SaveTargetRow;
    ASSERT_EQ(VLR_SUCCESS, vlrSceneAttachShape(m_scene, makeSquare()));
    const std::string file = path("scene.gltf");
    // An old .gltf is written first so the test can prove the failing export leaves it untouched.
    std::ofstream(file) << SaveTargetRow::kOldBytes;

    // A .bin that may not be replaced fails the export before the .gltf
    // is touched.
    ASSERT_EQ(0, ::mkfifo(path("scene.bin").c_str(), 0600));
    EXPECT_EQ(VLR_ERROR_IO_ERROR, exportTo(file));
    EXPECT_TRUE(std::filesystem::is_fifo(path("scene.bin")));
    EXPECT_EQ(SaveTargetRow::readAll(file), SaveTargetRow::kOldBytes);

    // A .bin behind a link: the file it leads to is replaced.
    std::filesystem::remove(path("scene.bin"));
    std::ofstream(path("elsewhere.bin")) << SaveTargetRow::kOldBytes;
    // scene.bin becomes a link to elsewhere.bin. After the export the link must remain a link, and
    // the model must load through it.
    std::filesystem::create_symlink(path("elsewhere.bin"), path("scene.bin"));
    EXPECT_EQ(VLR_SUCCESS, exportTo(file));
    EXPECT_TRUE(std::filesystem::is_symlink(path("scene.bin")));
    EXPECT_EQ(1u, load(file).meshes.size());
    EXPECT_VALID_GLTF(file);

    // The .bin of a .gltf written through a link lies beside the file the
    // link leads to.
    std::filesystem::create_directory(path("elsewhere"));
    std::ofstream(path("elsewhere/target.gltf")) << SaveTargetRow::kOldBytes;
    std::filesystem::create_symlink(path("elsewhere/target.gltf"), path("link.gltf"));
    // link.gltf leads to elsewhere/target.gltf, so the buffer must be written as
    // elsewhere/target.bin, and no link.bin may appear.
    EXPECT_EQ(VLR_SUCCESS, exportTo(path("link.gltf")));
    EXPECT_TRUE(std::filesystem::is_symlink(path("link.gltf")));
    EXPECT_FALSE(std::filesystem::exists(path("link.bin")));
    EXPECT_EQ(1u, load(path("elsewhere/target.gltf")).meshes.size());

    // A .gltf named like its own buffer file would overwrite itself.
    EXPECT_EQ(VLR_ERROR_IO_ERROR, exportTo(path("self.bin")));
    EXPECT_FALSE(std::filesystem::exists(path("self.bin")));
}

// The .bin's URI is percent-encoded, so every name that can be saved reads
// back: '%' and what looks like an escape, '+', blanks and non-ASCII.
TEST_F(GltfExport, EveryNameReadsBackThroughItsBufferUri)
{
    ASSERT_EQ(VLR_SUCCESS, vlrSceneAttachShape(m_scene, makeSquare()));
    // uri is the expected buffer URI for a file saved as `name`. '%' becomes %25, so "x%20y"
    // becomes x%2520y rather than being read as a space; a space becomes %20 and '+' becomes %2B.
    // Each byte above 0x7F is written as %XX, so byte \xC3 becomes %C3.
    const struct Case {
        std::string name;
        std::string uri;
    } cases[] = {
        {"100%.gltf", "100%25.bin"},
        {"x%20y.gltf", "x%2520y.bin"},
        {"a b+c.gltf", "a%20b%2Bc.bin"},
        {"sc\xC3\xA8ne \xD0\x96.gltf", "sc%C3%A8ne%20%D0%96.bin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = path(c.name);
        ASSERT_EQ(VLR_SUCCESS, exportTo(file));
        const tinygltf::Model model = load(file);
        ASSERT_EQ(1u, model.buffers.size());
        EXPECT_EQ(model.buffers[0].uri, c.uri);
        // Non-empty buffer data shows that tinygltf decoded the URI back to the real file name and
        // read it.
        EXPECT_FALSE(model.buffers[0].data.empty()) << "the .bin was found";
        EXPECT_EQ(1u, model.meshes.size());
        EXPECT_VALID_GLTF(file);
    }
}

// The old .bin is kept until the .gltf is in place (by a second hard link,
// or a copy where links fail): whichever rename fails, the old pair stays
// byte for byte and nothing else is left; without an old pair nothing is
// left at all.
TEST_F(GltfExport, AFailedRenameLeavesTheOldPair)
{
    using test_support::SaveTargetRow;
    ASSERT_EQ(VLR_SUCCESS, vlrSceneAttachShape(m_scene, makeSquare()));
    const struct Case {
        const char* name;
        // failingRename selects which rename the hook fails, as noted. A case with copied set also
        // fails the hook for keeping the old .bin, so that the copy path is taken.
        unsigned failingRename;  // 1: the .bin's, 2: the .gltf's
        bool oldPair;
        bool copied;  // the old .bin is kept as a copy
    } cases[] = {
        {"bin", 1, true, false},
        {"gltf", 2, true, false},
        {"gltf, old .bin copied", 2, true, true},
        {"new", 2, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path folder = directory() / c.name;
        std::filesystem::create_directory(folder);
        const std::filesystem::path file = folder / "scene.gltf";
        const std::filesystem::path bin = folder / "scene.bin";
        // Cases with an old pair start from a known .gltf and .bin. The "new" case starts from an
        // empty folder.
        if (c.oldPair) {
            std::ofstream(file) << "the old .gltf";
            std::ofstream(bin) << SaveTargetRow::kOldBytes;
        }
        // Arms the test hook "FileReplacement::commit" with the case's rename number and an I/O
        // error, before the export runs.
        vlrTestInjectFailure("FileReplacement::commit", c.failingRename, VLR_ERROR_IO_ERROR, 1);
        if (c.copied) vlrTestInjectFailure("FileReplacement::keepOld", 1, VLR_ERROR_IO_ERROR, 1);
        EXPECT_EQ(VLR_ERROR_IO_ERROR, exportTo(file.string()));
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        // Directory order is unspecified, so names are sorted before being compared.
        std::sort(names.begin(), names.end());
        if (c.oldPair) {
            EXPECT_EQ(names, (std::vector<std::string>{"scene.bin", "scene.gltf"}));
            EXPECT_EQ(SaveTargetRow::readAll(file), "the old .gltf");
            EXPECT_EQ(SaveTargetRow::readAll(bin), SaveTargetRow::kOldBytes);
        } else {
            // With no old pair, a failed export must leave the folder completely empty, with no
            // temporary or partial files.
            EXPECT_EQ(names, std::vector<std::string>{});
        }
    }
}

// In a sticky folder a second link to another account's old .bin could be
// made but not removed again: an export refused there (the exporter may
// not replace that account's files) leaves the old pair and nothing else.
TEST_F(GltfExport, ARefusedExportInAStickyFolderLeavesOnlyTheOldPair)
{
    // The test changes the exporting account with setuid, which needs root; otherwise it is
    // skipped.
    if (::geteuid() != 0) GTEST_SKIP() << "acting as two accounts needs root";
    using test_support::SaveTargetRow;
    // The exporter's id differs from kOtherAccount, so the exporter does not own the old files.
    constexpr uid_t kExporter = SaveTargetRow::kOtherAccount + 1;
    ASSERT_EQ(VLR_SUCCESS, vlrSceneAttachShape(m_scene, makeSquare()));
    namespace fs = std::filesystem;
    // Others may pass through the test directory but not write in it.
    fs::permissions(directory(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    const fs::path folder = directory() / "shared";
    fs::create_directory(folder);
    // Mode 01777 makes the folder world-writable with the sticky bit set, so only a file's owner
    // may remove or rename it there.
    ASSERT_EQ(0, ::chmod(folder.c_str(), 01777));
    // Files the exporter may read and write, so the system lets it link them.
    for (const char* name : {"scene.gltf", "scene.bin"}) {
        // Both old files belong to the other account and have mode 0666, so the exporter may read
        // and write them.
        std::ofstream(folder / name) << "the old " << name;
        ASSERT_EQ(
            0, ::chown((folder / name).c_str(), SaveTargetRow::kOtherAccount, SaveTargetRow::kOtherAccount));
        ASSERT_EQ(0, ::chmod((folder / name).c_str(), 0666));
    }
    const std::optional<std::string> status = test_support::runWithin(10, [&] {
        // If the ids cannot be switched, the returned "no account" string will not match the
        // expected status, and the test fails.
        if (::setgid(kExporter) != 0 || ::setuid(kExporter) != 0) return std::string("no account");
        return std::to_string(exportTo((folder / "scene.gltf").string()));
    });
    // The status comes back as text, so the comparison also fails when runWithin yields no value.
    EXPECT_EQ(status, std::to_string(VLR_ERROR_IO_ERROR));
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    // Only the two old files may remain, with their contents unchanged.
    EXPECT_EQ(names, (std::vector<std::string>{"scene.bin", "scene.gltf"}));
    EXPECT_EQ(SaveTargetRow::readAll(folder / "scene.bin"), "the old scene.bin");
    EXPECT_EQ(SaveTargetRow::readAll(folder / "scene.gltf"), "the old scene.gltf");
}

}  // namespace
