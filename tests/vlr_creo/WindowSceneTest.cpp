/*
 * Pushes scenes of nested models and surfaces through the headless host into a started window
 * whose render thread is stopped, then reads back the window's scene description, a map of shapes
 * keyed by model and mesh names. push checks that every callback slot succeeded, while keys and
 * shape read the map. assembly builds two root models with the same name and a child whose height
 * can change. Repeated pushes of it let the tests compare keys, composed transforms, visibility
 * and how many SDK meshes were created.
 */
#include <set>

#include "WindowTestSupport.h"
#include "tests/support/SdkCallLog.h"

using namespace window_test;
using creo_host::Model;
using creo_host::Scene;

namespace {

class WindowScene : public StartedWindowTest {
protected:
    // Fails when any slot of the pushed scene returned non-zero; gtest evaluates the streamed
    // message only on failure, so failure is dereferenced only when it holds one.
    void push(const Scene& scene)
    {
        const auto report = creo_host::pushScene(m_id, scene);
        const auto failure = creo_host::firstFailure(report);
        EXPECT_FALSE(failure) << failure->slot << " returned " << failure->status << "; "
                              << ::testing::PrintToString(errors());
    }

    // Collects the shape keys into an ordered set so comparisons do not depend on the map's
    // iteration order.
    std::set<std::wstring> keys() const
    {
        std::set<std::wstring> result;
        for (const auto& entry : m_window->scene().shapes) result.insert(entry.first);
        return result;
    }

    const vlr::DataShape& shape(const std::wstring& key) const { return m_window->scene().shapes.at(key); }

    // A base plate at x = 100 mm holding a bolt 50 mm above it; the host
    // pushes one of the base's surfaces after the bolt, which has two. A
    // second root model is named like the first.
    Scene assembly(double boltHeight = 50.0)
    {
        // The bolt has two surfaces and nothing after its empty children list, so it yields
        // BOLT__0 and BOLT__1.
        Model bolt{L"BOLT",
                   creo_host::translationMatrix(0, boltHeight, 0),
                   {plainSurface(L"brass"), plainSurface(L"brass")},
                   {},
                   {}};
        // The fifth field holds surfaces sent after the children, so the base gets one mesh before
        // the bolt and one after: BASE__0 and BASE__1.
        Model base{L"BASE",
                   creo_host::translationMatrix(100, 0, 0),
                   {plainSurface(L"steel")},
                   {bolt},
                   {plainSurface(L"steel")}};
        Scene scene;
        scene.view = smallView();
        // The second root repeats the name BASE at the identity; BASE is already taken in this
        // scene, so it is keyed BASE0.
        scene.models = {base, Model{L"BASE", creo_host::identityMatrix(), {plainSurface(L"steel")}, {}, {}}};
        return scene;
    }
};

// The translation sits in column 3 of rows 0 to 2, so only those three entries are compared.
void expectTranslation(const vlr::Matrix4x4& m, float x, float y, float z)
{
    EXPECT_NEAR(m(0, 3), x, 1e-6);
    EXPECT_NEAR(m(1, 3), y, 1e-6);
    EXPECT_NEAR(m(2, 3), z, 1e-6);
}

}  // namespace

TEST_F(WindowScene, KeysTransformsAndParentsAreComposedPerModel)
{
    push(assembly());
    // A mesh key is its model's key, two underscores and the mesh's index within that model.
    EXPECT_EQ(keys(), (std::set<std::wstring>{L"BASE", L"BASE__0", L"BASE__1", L"BOLT", L"BOLT__0",
                                              L"BOLT__1", L"BASE0", L"BASE0__0"}));

    // Root: scaled into metres as a whole, translation included.
    const vlr::DataShape& base = shape(L"BASE");
    EXPECT_TRUE(base.transpose);
    EXPECT_TRUE(base.parentName.empty());
    // 0.001 on the diagonal turns millimetres into metres; the host's 100 mm shows up as 0.1 on
    // the next line.
    EXPECT_NEAR(base.transform(0, 0), 0.001f, 1e-9);
    expectTranslation(base.transform, 0.1f, 0.0f, 0.0f);
    EXPECT_EQ(base.localTransform(0, 3), 100.0f) << "the host's own matrix, transposed";

    // Child: relative to its parent, so both translations, in metres.
    const vlr::DataShape& bolt = shape(L"BOLT");
    EXPECT_EQ(bolt.parentName, L"BASE");
    // 0.1 m from the base plus the bolt's own 50 mm, which is 0.05 m.
    expectTranslation(bolt.transform, 0.1f, 0.05f, 0.0f);
    EXPECT_NEAR(bolt.transform(0, 0), 0.001f, 1e-9);

    // Meshes take their model's transform and are numbered per model: the
    // bolt's two meshes do not move the base's second mesh to number 2.
    EXPECT_EQ(shape(L"BASE__1").parentName, L"BASE");
    // Although it is sent after the bolt, the base's second surface takes the base's transform,
    // not the bolt's.
    EXPECT_EQ(shape(L"BASE__1").transform, base.transform);
    EXPECT_EQ(shape(L"BASE__0").materialName, L"steel");
    EXPECT_EQ(shape(L"BOLT__0").materialName, L"brass");
    EXPECT_EQ(shape(L"BOLT__0").transform, bolt.transform);
    // The square strip's four vertices give two triangles, and the second has its first two
    // indices swapped to keep the winding.
    EXPECT_EQ(shape(L"BOLT__0").indices, (std::vector<std::int32_t>{0, 1, 2, 2, 1, 3}));
    EXPECT_TRUE(shape(L"BASE__0").visible);
    EXPECT_EQ(shape(L"BASE0").transform(0, 3), 0.0f);
    // Five meshes: BASE__0, BASE__1, BOLT__0, BOLT__1 and BASE0__0. The three model keys add no
    // SDK mesh.
    EXPECT_EQ(test_support::countSdkCalls("vlrContextCreateMesh"), 5u);
}

TEST_F(WindowScene, RepeatedPushReusesItsKeysAndMovesOnlyTheMovedPart)
{
    push(assembly());
    const auto firstKeys = keys();
    const vlr::Matrix4x4 baseTransform = shape(L"BASE__0").transform;

    // An identical second push matches every model and mesh to its existing key, so the key set
    // and the mesh count stay the same.
    push(assembly());
    EXPECT_EQ(keys(), firstKeys) << "no second copy of any model or mesh";
    EXPECT_EQ(test_support::countSdkCalls("vlrContextCreateMesh"), 5u);

    // Only the bolt is raised, to 80 mm. It and its mesh move to 0.08 m, while the base's mesh
    // keeps its matrix.
    push(assembly(80.0));
    EXPECT_EQ(keys(), firstKeys);
    expectTranslation(shape(L"BOLT").transform, 0.1f, 0.08f, 0.0f);
    expectTranslation(shape(L"BOLT__0").transform, 0.1f, 0.08f, 0.0f);
    EXPECT_EQ(shape(L"BASE__0").transform, baseTransform);
    for (const auto& entry : m_window->scene().shapes) EXPECT_TRUE(entry.second.visible);
    EXPECT_EQ(test_support::countSdkCalls("vlrContextCreateMesh"), 5u) << "a moved mesh keeps its SDK mesh";
}

TEST_F(WindowScene, WhatTheLatestSceneLeftOutIsHidden)
{
    push(assembly());
    Scene smaller = assembly();
    smaller.models[0].children.clear();            // the bolt is gone
    smaller.models[1].surfaces[0].strips.clear();  // BASE0's surface has no strips now
    // Clearing the SDK call log here makes the mesh count below cover only the smaller push.
    vlrTestClearCallLog();
    push(smaller);

    // Left-out parts are hidden, not removed, so shape() still finds their keys. BASE0 stays shown
    // while its stripless mesh is hidden.
    for (const wchar_t* hidden : {L"BOLT", L"BOLT__0", L"BOLT__1", L"BASE0__0"})
        EXPECT_FALSE(shape(hidden).visible) << hidden;
    for (const wchar_t* shown : {L"BASE", L"BASE__0", L"BASE__1", L"BASE0"})
        EXPECT_TRUE(shape(shown).visible) << shown;
    // Hiding reuses the existing meshes, so the smaller push creates none.
    EXPECT_EQ(test_support::countSdkCalls("vlrContextCreateMesh"), 0u);

    // The bolt comes back in the next scene at its old keys.
    push(assembly());
    EXPECT_TRUE(shape(L"BOLT__0").visible);
    EXPECT_TRUE(shape(L"BASE0__0").visible);
}

TEST_F(WindowScene, RepeatedNamesGetUnusedCounterKeys)
{
    Scene scene;
    scene.view = smallView();
    scene.models = {Model{L"A0", creo_host::translationMatrix(1, 0, 0), {plainSurface(L"m")}, {}, {}},
                    Model{L"A", creo_host::translationMatrix(2, 0, 0), {plainSurface(L"m")}, {}, {}},
                    Model{L"A", creo_host::translationMatrix(3, 0, 0), {plainSurface(L"m")}, {}, {}},
                    Model{L"A", creo_host::translationMatrix(4, 0, 0), {}, {}, {}}};
    // The first A keeps its name. The next cannot take A0, which is the first model's key, so it
    // becomes A1. The last has no surfaces, so it becomes A2 with no mesh key.
    push(scene);
    // "A0" is this scene's first model's key, so the second "A" skips it.
    EXPECT_EQ(keys(), (std::set<std::wstring>{L"A0", L"A0__0", L"A", L"A__0", L"A1", L"A1__0", L"A2"}));
    // 1 mm becomes 0.001 m. The 3 mm of A1 and the 4 mm of A2 show which model each counter key
    // went to.
    expectTranslation(shape(L"A0").transform, 0.001f, 0.0f, 0.0f);
    expectTranslation(shape(L"A1").transform, 0.003f, 0.0f, 0.0f);
    expectTranslation(shape(L"A2").transform, 0.004f, 0.0f, 0.0f);

    // Re-pushing gives each repeated name the same counter key, so no eighth key appears and A1__0
    // still belongs to the 3 mm model.
    push(scene);
    EXPECT_EQ(keys().size(), 7u);
    expectTranslation(shape(L"A1__0").transform, 0.003f, 0.0f, 0.0f);
}

TEST_F(WindowScene, AFailedSurfaceDropsItsStripsInsteadOfGivingThemToTheLastMesh)
{
    Scene scene;
    scene.view = smallView();
    scene.models = {Model{L"PART",
                          creo_host::identityMatrix(),
                          {plainSurface(L"steel"), plainSurface(L"glass", {squareStrip(), squareStrip()})},
                          {},
                          {}}};
    // The second surface's appearance cannot be had.
    creo_host::injectFailure("ProSurfpropAppearanceGet", 2, PRO_TK_GENERAL_ERROR);
    const creo_host::PushReport report = creo_host::pushScene(m_id, scene);
    const auto failure = creo_host::firstFailure(report);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->status, PRO_TK_GENERAL_ERROR);
    std::size_t strips = 0;
    // Here each surface sends its strips in one triangleStrips call, which makes two calls. The
    // glass call still reports 0 although its strips are discarded.
    for (const creo_host::SlotCall& call : report) {
        if (call.slot != "triangleStrips") continue;
        ++strips;
        EXPECT_EQ(call.status, 0) << "dropped without a word";
    }
    EXPECT_EQ(strips, 2u);
    EXPECT_EQ(errors(), std::vector<std::string>{"PRO_TK_GENERAL_ERROR"});

    const vlr::DataShape& steel = shape(L"PART__0");
    EXPECT_EQ(steel.materialName, L"steel");
    // Four vertices are one square strip; keeping the glass surface's two strips as well would
    // have made twelve.
    EXPECT_EQ(steel.vertecies.size(), 4u) << "only the steel surface's own strip";
    EXPECT_EQ(m_window->scene().shapes.count(L"PART__1"), 0u);
}

TEST_F(WindowScene, BrokenProtocolIsAnErrorNotACrash)
{
    void* handle = creo_host::rendererHandle(m_id);
    // A length of 3 reads only the first three of the square's four vertices.
    const int lengths[] = {3};
    const creo_host::Strip strip = squareStrip();
    const ProARStripVertex* vertices[] = {strip.vertices.data()};

    // Strips before any surface are dropped without a word; a model end
    // before its begin and a surface outside a model are errors.
    EXPECT_EQ(creo_host::callRendererSlot(handle, &ProARRendererCallbacks::triangleStrips, 1, lengths,
                                          vertices, static_cast<const ProARStripUv* const*>(nullptr)),
              0);
    // With no model begun, modelEnd returns -1 and logs the first of the two errors checked below.
    EXPECT_EQ(creo_host::callRendererSlot(handle, &ProARRendererCallbacks::modelEnd, nullptr), -1);
    const creo_host::Surface surface = plainSurface(L"m");
    EXPECT_EQ(creo_host::callRendererSlot(handle, &ProARRendererCallbacks::surfaceBegin,
                                          static_cast<void*>(surface.properties), nullptr),
              -1);
    EXPECT_EQ(errors(),
              (std::vector<std::string>{"A model ends that has not begun", "A surface outside any model"}));
    // None of the refused or dropped calls created a shape.
    EXPECT_TRUE(m_window->scene().shapes.empty());
}
