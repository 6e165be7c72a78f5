// The headless host's selection, visible-side appearance records and window
// repaints: what it refuses, and what a repaint shows.
#include <gtest/gtest.h>

#include <cstring>

#include "creo_host/Appearances.h"
#include "creo_host/Host.h"
#include "creo_host/Scene.h"
#include "protk/ProSelection.h"
#include "protk/ProVisibleAppearance.h"
#include "protk/ProWindow.h"
#include "protk_testing/ProSelectionTesting.h"

namespace {

class SelectionHost : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Resets the host so that queued answers, records and the repaint action from an earlier
        // test do not carry over.
        creo_host::reset();
        ASSERT_EQ(ProTestModelGet(L"PART", &m_part), 0);
        // Surface 3 of PART, with an empty component path, is the item every test selects or
        // records against.
        m_item.type = PRO_TYPE_SURFACE;
        m_item.id = 3;
        m_item.owner = m_part;
    }

    ProMdl m_part = nullptr;
    ProAsmitem m_item{};
};

TEST_F(SelectionHost, SelectionsAnswerWhatWasQueuedAndNothingElse)
{
    ProSelectionEnvOption option{50, 1};
    ProSelectionEnv environment = nullptr;
    ASSERT_EQ(ProSelectionEnvAlloc(&option, 1, &environment), 0);
    ProSelection* picks = nullptr;
    int count = -1;
    // One queued pick followed by a queued cancel answers the next two selections in that order.
    ASSERT_EQ(ProTestSelectionQueue(&m_item, 1), 0);
    ProTestSelectionQueueCancel();

    ASSERT_EQ(ProSelect("surface", -1, nullptr, nullptr, environment, nullptr, &picks, &count), 0);
    ASSERT_EQ(count, 1);
    ProModelitem item{};
    ASSERT_EQ(ProSelectionModelitemGet(picks[0], &item), 0);
    EXPECT_EQ(item.owner, m_part);
    EXPECT_EQ(item.id, 3);
    const ProSelection first = picks[0];
    EXPECT_EQ(ProSelect("surface", -1, nullptr, nullptr, environment, nullptr, &picks, &count),
              PRO_TK_USER_CANCEL);
    // Once the queue is empty, a selection cannot be answered, and the host reports a deadlock and
    // counts it as unanswered.
    EXPECT_EQ(ProSelect("surface", -1, nullptr, nullptr, environment, nullptr, &picks, &count),
              PRO_TK_E_DEADLOCK);
    EXPECT_EQ(ProTestSelectionUnanswered(), 1);
    // The "edge" filter is refused here.
    EXPECT_EQ(ProSelect("edge", -1, nullptr, nullptr, environment, nullptr, &picks, &count),
              PRO_TK_BAD_INPUTS);
    // The picks of the first selection are gone with the next one.
    ASSERT_EQ(ProTestSelectionQueue(nullptr, 0), 0);
    ASSERT_EQ(ProSelect("surface", -1, nullptr, nullptr, environment, nullptr, &picks, &count), 0);
    EXPECT_EQ(count, 0);
    // The earlier pick handle no longer resolves once the next selection has run.
    EXPECT_EQ(ProSelectionModelitemGet(first, &item), PRO_TK_BAD_INPUTS);

    EXPECT_EQ(ProSelectionEnvFree(environment), 0);
    // Freeing twice is refused, and so is selecting with the freed environment.
    EXPECT_EQ(ProSelectionEnvFree(environment), PRO_TK_BAD_INPUTS);
    EXPECT_EQ(ProSelect("surface", -1, nullptr, nullptr, environment, nullptr, &picks, &count),
              PRO_TK_BAD_INPUTS);
}

TEST_F(SelectionHost, RecordsAreKeptPerItemAndTextsMustBeTerminated)
{
    ProAppearanceProps props{};
    // Nothing is recorded for an item until it is set.
    EXPECT_EQ(ProMdlVisibleSideAppearancepropsGet(&m_item, 0, &props), PRO_TK_NOT_EXIST);
    props.diffuse = 0.5;
    // sizeof takes the terminator with it, so the name is terminated.
    std::memcpy(props.name, u"mine", sizeof(u"mine"));
    ASSERT_EQ(ProMdlVisibleSideAppearancepropsSet(&m_item, 0, &props), 0);
    ProAppearanceProps read{};
    ASSERT_EQ(ProMdlVisibleSideAppearancepropsGet(&m_item, 0, &read), 0);
    EXPECT_EQ(read.diffuse, 0.5);
    EXPECT_EQ(std::u16string(read.name), u"mine");

    // The same surface through a component path is another item on screen.
    ProAsmitem throughAssembly = m_item;
    // A non-empty component path makes the item a different key from m_item, so its lookup finds
    // nothing.
    ASSERT_EQ(ProTestModelGet(L"ASM", &throughAssembly.path.owner), 0);
    throughAssembly.path.comp_id_table[0] = 1;
    throughAssembly.path.table_num = 1;
    EXPECT_EQ(ProMdlVisibleSideAppearancepropsGet(&throughAssembly, 0, &read), PRO_TK_NOT_EXIST);

    // Filling the whole label leaves no terminator, so the set is refused.
    std::fill(std::begin(props.label), std::end(props.label), u'x');
    EXPECT_EQ(ProMdlVisibleSideAppearancepropsSet(&m_item, 0, &props), PRO_TK_BAD_INPUTS);
    ProTextureProps textures{};
    std::memset(textures.bump_path, 'p', sizeof textures.bump_path);
    // The unterminated bump path is refused and nothing is stored, so the later get still finds no
    // texture record.
    EXPECT_EQ(ProMdlVisibleSideTexturepropsSet(&m_item, 0, &textures), PRO_TK_BAD_INPUTS);
    EXPECT_EQ(ProMdlVisibleSideTexturepropsGet(&m_item, 0, &textures), PRO_TK_NOT_EXIST);

    ProAsmitem foreign = m_item;
    // An owner pointer that is not a model the host knows is refused.
    foreign.owner = reinterpret_cast<ProMdl>(&foreign);
    EXPECT_EQ(ProMdlVisibleSideAppearancepropsGet(&foreign, 0, &read), PRO_TK_BAD_INPUTS);
    // Side 1 is refused; the records above use side 0.
    EXPECT_EQ(ProMdlVisibleSideAppearancepropsGet(&m_item, 1, &read), PRO_TK_BAD_INPUTS);
}

int g_repaints = 0;

TEST_F(SelectionHost, ARepaintRunsTheHostProgramsActionForAKnownWindow)
{
    g_repaints = 0;
    // The action adds each repainted window id, so the sum shows which repaints ran it.
    ProTestWindowRepaintActionSet([](int windowId, void*) { g_repaints += windowId; }, nullptr);
    EXPECT_EQ(ProWindowRepaint(1), 0);
    EXPECT_EQ(ProWindowRepaint(7), PRO_TK_E_NOT_FOUND);
    // Only window 1 ran the action; the unknown window 7 did not.
    EXPECT_EQ(g_repaints, 1);
    // A reset drops the action, so the next repaint succeeds without changing the count.
    creo_host::reset();
    EXPECT_EQ(ProWindowRepaint(1), 0);
    EXPECT_EQ(g_repaints, 1);
}

TEST_F(SelectionHost, SurfacesAreNamedByTheirModelsFromTheTop)
{
    creo_host::Scene scene;
    // The braced fields are name, transform, surfaces and child models; the two PART surfaces have
    // no id set.
    creo_host::Model part{
        L"PART", creo_host::identityMatrix(), {creo_host::Surface{}, creo_host::Surface{}}, {}, {}};
    creo_host::Surface numbered;
    numbered.id = 40;
    creo_host::Model other{L"OTHER", creo_host::identityMatrix(), {numbered}, {}, {}};
    // ASM is the only top-level model, with children OTHER and PART in that order.
    scene.models = {creo_host::Model{L"ASM", creo_host::identityMatrix(), {}, {other, part}, {}}};

    // PART's surfaces without an id answer to their position, so 2 is the second; the path records
    // PART as component 2 of ASM.
    const ProAsmitem second = creo_host::surfaceItem(scene, {L"ASM", L"PART"}, 2);
    EXPECT_EQ(second.owner, m_part);
    EXPECT_EQ(second.id, 2);
    EXPECT_EQ(second.path.table_num, 1);
    EXPECT_EQ(second.path.comp_id_table[0], 2);
    EXPECT_EQ(creo_host::surfaceItem(scene, {L"ASM", L"OTHER"}, 40).id, 40);
    // A surface with an explicit id answers only to that id, not to its position.
    EXPECT_THROW(creo_host::surfaceItem(scene, {L"ASM", L"OTHER"}, 1), std::invalid_argument);
    EXPECT_THROW(creo_host::surfaceItem(scene, {L"ASM", L"PART"}, 3), std::invalid_argument);
    // Paths start at a top-level model, and PART alone is not one.
    EXPECT_THROW(creo_host::surfaceItem(scene, {L"PART"}, 1), std::invalid_argument);
}

}  // namespace
