// Uber materials: the latest set of a parameter wins, rendering sees the
// latest commit, and a shape's latest material call wins.
#include "SdkFixture.h"
#include "platform/sdk/src/Registry.h"
#include "platform/sdk/src/Shape.h"

namespace {

using vlrsdk::trace::MaterialPtr;

// Fixture giving each test one square shape with one uber material attached through one support
// context; nothing is committed yet, so the shape starts with no material of its own.
class UberMaterials : public SdkFixture {
protected:
    void SetUp() override
    {
        SdkFixture::SetUp();
        // The order matters: the context needs the material system, the material needs the
        // context, and the attach call needs both the shape and the material.
        m_system = makeMaterialSystem();
        m_uber = makeUberContext(m_system);
        m_material = makeUberMaterial(m_uber);
        m_shape = makeSquare();
        ASSERT_EQ(VLR_SUCCESS, vlrxShapeAttachMaterial(m_uber, m_shape, m_material));
    }

    // The material a render pass would use for the shape.
    MaterialPtr rendered()
    {
        // Reads the shape's registry entry directly, so the test sees the exact material pointer a
        // pass would take; null means the default material.
        return vlrsdk::Registry::instance()
            .get<vlrsdk::Shape>(m_shape, vlrsdk::ObjectKind::Shape)
            ->instance()
            .material;
    }

    vlr_material_node makeTextureNode()
    {
        vlr_material_node node = nullptr;
        // EXPECT rather than ASSERT, since gtest's ASSERT macros only work in functions returning
        // void.
        EXPECT_EQ(VLR_SUCCESS, vlrMaterialSystemCreateNode(m_system, VLR_MATERIAL_NODE_IMAGE_TEXTURE, &node));
        keep(node);
        // A 1x1 opaque red image; the tests later compare the texture's bytes against these four
        // values.
        EXPECT_EQ(VLR_SUCCESS,
                  vlrMaterialNodeSetInputImageData(node, "data", makeImage(1, 1, {255, 0, 0, 255})));
        return node;
    }

    // Committing publishes the parameters set so far; sets made after the last commit leave
    // rendered() unchanged.
    int commit() { return vlrxMaterialCommit(m_uber, m_material); }

    vlr_material_system m_system = nullptr;
    vlrx_context m_uber = nullptr;
    vlrx_material m_material = nullptr;
    vlr_shape m_shape = nullptr;
};

TEST_F(UberMaterials, LatestSetOfAnIdWinsAtCommit)
{
    EXPECT_EQ(nullptr, rendered()) << "nothing committed: the default material";
    vlr_material_node texture = makeTextureNode();

    ASSERT_EQ(VLR_SUCCESS,
              vlrxMaterialSetParameterF(m_uber, m_material, VLRX_UBER_DIFFUSE_COLOR, .2f, .3f, .4f, 1));
    ASSERT_EQ(VLR_SUCCESS, commit());
    MaterialPtr first = rendered();
    ASSERT_NE(nullptr, first);
    // Each parameter holds four floats, and a value set leaves its texture link empty.
    EXPECT_EQ((std::array<float, 4>{.2f, .3f, .4f, 1}), first->parameters.at(VLRX_UBER_DIFFUSE_COLOR).value);
    EXPECT_EQ(nullptr, first->parameters.at(VLRX_UBER_DIFFUSE_COLOR).texture);

    // A link replaces the value, but only from the next commit.
    ASSERT_EQ(VLR_SUCCESS, vlrxMaterialSetParameterN(m_uber, m_material, VLRX_UBER_DIFFUSE_COLOR, texture));
    // Linking alone changes nothing: the rendered pointer is still the one from the first commit.
    EXPECT_EQ(first, rendered());
    ASSERT_EQ(VLR_SUCCESS, commit());
    auto linked = rendered()->parameters.at(VLRX_UBER_DIFFUSE_COLOR);
    ASSERT_NE(nullptr, linked.texture);
    EXPECT_EQ((std::vector<uint8_t>{255, 0, 0, 255}), linked.texture->bytes);

    // And a value replaces the link again.
    ASSERT_EQ(VLR_SUCCESS,
              vlrxMaterialSetParameterF(m_uber, m_material, VLRX_UBER_DIFFUSE_COLOR, 1, 1, 0, 1));
    ASSERT_EQ(VLR_SUCCESS, commit());
    // Setting a value clears the texture link at the next commit, so the value and the link never
    // both stay active.
    EXPECT_EQ(nullptr, rendered()->parameters.at(VLRX_UBER_DIFFUSE_COLOR).texture);
    EXPECT_EQ((std::array<float, 4>{1, 1, 0, 1}), rendered()->parameters.at(VLRX_UBER_DIFFUSE_COLOR).value);
}

TEST_F(UberMaterials, ValuesOfEveryKindAndTheIdRange)
{
    vlr_material_node plain = nullptr;
    ASSERT_EQ(VLR_SUCCESS, vlrMaterialSystemCreateNode(m_system, 7, &plain));
    keep(plain);
    EXPECT_EQ(VLR_SUCCESS, vlrxMaterialSetParameterU(m_uber, m_material, VLRX_UBER_REFLECTION_MODE, 2));
    EXPECT_EQ(VLR_SUCCESS,
              vlrxMaterialSetParameterF(m_uber, m_material, VLRX_UBER_EMISSION_WEIGHT, 1, 2, 3, 4));
    EXPECT_EQ(VLR_SUCCESS, vlrxMaterialSetParameterN(m_uber, m_material, VLRX_UBER_DIFFUSE_NORMAL, plain));
    EXPECT_EQ(VLR_SUCCESS, vlrxMaterialSetParameterUber(m_uber, m_material, VLRX_UBER_BLEND_COLOR0,
                                                        makeUberMaterial(m_uber)));
    ASSERT_EQ(VLR_SUCCESS, commit());
    const auto& parameters = rendered()->parameters;
    // An unsigned parameter ends up as a float in the first of the four components.
    EXPECT_FLOAT_EQ(2.f, parameters.at(VLRX_UBER_REFLECTION_MODE).value[0]);
    EXPECT_EQ((std::array<float, 4>{1, 2, 3, 4}), parameters.at(VLRX_UBER_EMISSION_WEIGHT).value);
    // The node was accepted when set but is dropped at commit, leaving the parameter absent rather
    // than linked.
    EXPECT_EQ(0u, parameters.count(VLRX_UBER_DIFFUSE_NORMAL)) << "a node that is no texture: the default";
    EXPECT_EQ(0u, parameters.count(VLRX_UBER_BLEND_COLOR0)) << "layered materials are not rendered";

    // Each of the three setters refuses all three of these ids with the same error.
    for (unsigned id : {0xFFu, 0x134u, 0x7FFFFFFEu}) {
        EXPECT_EQ(VLR_ERROR_INVALID_PARAMETER, vlrxMaterialSetParameterU(m_uber, m_material, id, 1)) << id;
        EXPECT_EQ(VLR_ERROR_INVALID_PARAMETER, vlrxMaterialSetParameterF(m_uber, m_material, id, 1, 1, 1, 1))
            << id;
        EXPECT_EQ(VLR_ERROR_INVALID_PARAMETER, vlrxMaterialSetParameterN(m_uber, m_material, id, plain))
            << id;
    }
    vlrx_material refused = nullptr;
    vlrx_context refusedContext = nullptr;
    // Both creation calls reject these type arguments and report an invalid parameter.
    EXPECT_EQ(VLR_ERROR_INVALID_PARAMETER, vlrxCreateMaterial(m_uber, 2, &refused));
    EXPECT_EQ(VLR_ERROR_INVALID_PARAMETER, vlrxCreateContext(m_system, 0, &refusedContext));
}

TEST_F(UberMaterials, TheShapesLatestMaterialCallWins)
{
    ASSERT_EQ(VLR_SUCCESS, commit());
    // Kept to check object identity after the shape switches materials.
    MaterialPtr uber = rendered();
    ASSERT_NE(nullptr, uber);

    // A material set through the core shape call replaces the uber material at once, with no
    // commit needed.
    ASSERT_EQ(VLR_SUCCESS, vlrShapeSetMaterial(m_shape, makeTextureNode()));
    MaterialPtr node = rendered();
    ASSERT_NE(nullptr, node);
    EXPECT_NE(uber, node);
    ASSERT_NE(nullptr, node->parameters.at(VLRX_UBER_DIFFUSE_COLOR).texture)
        << "the node's image as diffuse colour";

    ASSERT_EQ(VLR_SUCCESS, vlrxShapeAttachMaterial(m_uber, m_shape, m_material));
    // Re-attaching restores the very object from the earlier commit, not a new one.
    EXPECT_EQ(uber, rendered());

    // A support context's material cannot be used through another one.
    vlrx_context other = makeUberContext(m_system);
    // Both attaching and committing check that the material belongs to the context passed in.
    EXPECT_EQ(VLR_ERROR_INVALID_CONTEXT, vlrxShapeAttachMaterial(other, m_shape, m_material));
    EXPECT_EQ(VLR_ERROR_INVALID_CONTEXT, vlrxMaterialCommit(other, m_material));
}

}  // namespace
