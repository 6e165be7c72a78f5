/*
 * Tests the graph view, which draws one material as a node on a drawing area. SetUp builds dialog
 * "D", layout "L" and the view at grid cell (2, 1), and records each activated id. Pictures are
 * checked by comparing the host's draw calls since the last Clear with nodeCalls, which lists what
 * a node at a given place should draw. User presses, moves, releases, double clicks and resizes go
 * through the host to the view's actions. The tests cover hit testing, dragging, replacing or
 * removing the node during a drag, failures in host calls, and SVG output.
 */
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "UiTestSupport.h"
#include "protk/ProUIDialog.h"
#include "protk/ProUILayout.h"
#include "vlr_creo/CreoException.h"
#include "vlr_creo/MaterialMap.h"
#include "vlr_creo/MaterialsManager.h"
#include "vlr_creo/Ui/LayoutHelpers.h"
#include "vlr_creo/Ui/MaterialsGraphView.h"

namespace {

using ui_test::hostComponent;
using vlr_creo::MaterialMap;
using vlr_creo::MaterialsManager;
using vlr_creo::Ui::MaterialsGraphView;
namespace ui = protk::ui;

constexpr const char* Area = "MaterialsGraphView";

// Parameter ids by their labels.
constexpr std::uint32_t DiffuseColor = 0x100;
constexpr std::uint32_t CoatingColor = 0x116;
constexpr std::uint32_t SheenWeight = 0x121;
constexpr std::uint32_t SssWeigth = 0x12A;
constexpr std::uint32_t EmissionWeight = 0x132;
constexpr std::uint32_t Unlabelled = 0x7000;

// One of every kind of value, a texture override (no row) and an id
// without a label.
vlr::DataMaterialx steel()
{
    vlr::DataMaterialx material;
    material.name = L"Steel";
    material.double4Values[DiffuseColor] = {0.5, 0.5, 0.5, 1.0};
    // Has no label, so it is drawn under the fallback label "Unkown Material" listed in SteelRows.
    material.double4Values[Unlabelled] = {1.0, 0.0, 0.0, 0.0};
    material.uintValues[CoatingColor] = 1;
    material.connectionNodes[SheenWeight] = L"node";
    material.connectionNodexes[SssWeigth] = L"other";
    // A texture override draws no row, which is why SteelRows has no emission entry.
    material.textureOverrides[EmissionWeight] = L"C:/wood.png";
    return material;
}

vlr::DataMaterialx plain()
{
    vlr::DataMaterialx material;
    material.name = L"Plain";
    return material;
}

// What a node at (x, y) draws: outline, header, then per row (label, port
// colour) the port and the label, rows 20 pixels apart below the header.
std::vector<std::string> nodeCalls(int x, int y, bool selected, const std::string& name,
                                   const std::vector<std::pair<std::string, int>>& rows)
{
    const auto rect = [](int rx, int ry, int w, int h) {
        return "(" + std::to_string(rx) + ", " + std::to_string(ry) + ", " + std::to_string(w) + ", " +
               std::to_string(h) + ")";
    };
    // A selected node gets outline colour 3; otherwise 0.
    const int outline = selected ? 3 : 0;
    // 16 for the header plus 20 per row, so Steel's five rows give 116 and Plain gives 16.
    const int height = 16 + 20 * static_cast<int>(rows.size());
    std::vector<std::string> calls{
        "Foreground(" + std::to_string(outline) + ")",
        "RectDraw" + rect(x, y, 200, height) + " color=" + std::to_string(outline),
        "Foreground(8)",
        "RectFill" + rect(x, y, 200, 16) + " color=8",
        "FontStyle(8)",
        "Foreground(0)",
        "String(" + std::to_string(x) + ", " + std::to_string(y) + ", \"" + name + "\") color=0 font=8"};
    int rowY = y + 16;
    for (const auto& [label, color] : rows) {
        calls.push_back("Foreground(" + std::to_string(color) + ")");
        // The port is a 10 by 10 circle centred on the node's left edge, 2 pixels below the row's
        // top.
        calls.push_back("EllipseFill" + rect(x - 5, rowY + 2, 10, 10) + " color=" + std::to_string(color));
        calls.push_back("Foreground(0)");
        calls.push_back("EllipseDraw" + rect(x - 5, rowY + 2, 10, 10) + " color=0");
        calls.push_back("Foreground(0)");
        calls.push_back("FontStyle(1)");
        calls.push_back("String(" + std::to_string(x + 10) + ", " + std::to_string(rowY) + ", \"" + label +
                        "\") color=0 font=1");
        rowY += 20;
    }
    return calls;
}

// Steel's rows: in label order (capitals first), coloured by the first map
// holding the id (four values, unsigned, node link, material link).
const std::vector<std::pair<std::string, int>> SteelRows{{"Coating Color", 9},
                                                         {"Diffuse Color", 10},
                                                         {"SSS Weigth", 12},
                                                         {"Sheen Weight", 11},
                                                         {"Unkown Material", 10}};

class NodeViewTest : public ui_test::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        m_materials = {{L"steel", steel()}, {L"plain", plain()}};
        m_manager.trackMaterials(&m_materials);
        const ProUIGridopts grid = vlr_creo::Ui::gridPlacement(0, 0);
        ASSERT_EQ(ProUIDialogCreate("D", nullptr), 0);
        ASSERT_EQ(ProUIDialogLayoutAdd("D", "L", &grid), 0);
        // Column 2, row 1; BuildsTheDrawingAreaWithItsActionsAndBackground checks this placement
        // in the area's grid.
        m_view = std::make_unique<MaterialsGraphView>("D", "L", 2, 1, &m_manager);
        m_view->nodeActivated().connect([this](const std::wstring& id) { m_activated.push_back(id); });
    }

    void TearDown() override
    {
        // Reset here, because a member's destructor would run only after the base TearDown.
        m_view.reset();
        UiTest::TearDown();
    }

    static ui::Outcome user(const ui::Operation& operation) { return ui::perform("D", operation); }

    // Every draw call of the area so far.
    static std::vector<ui::DrawCall> allCalls() { return hostComponent("D", Area).drawCalls; }

    // The picture now: the calls from the last clear on, described.
    static std::vector<std::string> picture()
    {
        const auto calls = allCalls();
        std::size_t start = calls.size();
        while (start > 0 && calls[start - 1].kind != ui::DrawCall::Kind::Clear) --start;
        if (start == 0) {
            ADD_FAILURE() << "the area was never cleared";
            return {};
        }
        --start;  // from the clear on
        std::vector<std::string> described;
        for (std::size_t i = start; i < calls.size(); ++i) described.push_back(ui::describe(calls[i]));
        return described;
    }

    void expectNodeAt(int x, int y)
    {
        // ASSERT only leaves this helper, so the caller carries on after a missing node.
        ASSERT_TRUE(m_view->node());
        EXPECT_EQ(m_view->node()->x(), x);
        EXPECT_EQ(m_view->node()->y(), y);
    }

    MaterialMap m_materials;
    MaterialsManager m_manager;
    std::unique_ptr<MaterialsGraphView> m_view;
    std::vector<std::wstring> m_activated;
};

TEST_F(NodeViewTest, BuildsTheDrawingAreaWithItsActionsAndBackground)
{
    const ui::Component area = hostComponent("D", Area);
    EXPECT_EQ(area.parent, "L");
    EXPECT_EQ(area.grid, (std::array<int, 14>{2, 1, 1, 1, 1, 1, 1, 1, 1, 1, -1, -1, -1, -1}));
    EXPECT_TRUE(area.tracking);
    // The raw colour value and its text form are both checked.
    EXPECT_EQ(area.background, 0x01F0F0F0);
    EXPECT_EQ(ui::colorText(area.background), "#f0f0f0");
    for (const char* action :
         {"postmanagenotify", "resize", "update", "lbuttonarm", "lbuttondisarm", "lbuttondblclk", "move"})
        EXPECT_NE(std::find(area.actions.begin(), area.actions.end(), action), area.actions.end()) << action;
    // No node exists until showMaterial is called.
    EXPECT_FALSE(m_view->node());

    m_view.reset();
    // Destroying the view removes the area from the host.
    EXPECT_FALSE(ui::component("D", Area));
}

TEST_F(NodeViewTest, DrawsTheNodeInEachState)
{
    struct Case {
        const char* what;
        std::wstring material;
        std::vector<ui::Operation> operations;
        std::vector<std::string> expected;
    };
    // Each showMaterial places a fresh node at (100, 100).
    const std::vector<Case> cases{
        {"shown", L"steel", {}, nodeCalls(100, 100, false, "Steel", SteelRows)},
        {"no parameters: outline and header", L"plain", {}, nodeCalls(100, 100, false, "Plain", {})},
        {"pressed", L"steel", {ui::arm(Area, 150, 110)}, nodeCalls(100, 100, true, "Steel", SteelRows)},
        {"dragged without limits",
         L"steel",
         {ui::arm(Area, 150, 110), ui::move(Area, 180, -10)},
         nodeCalls(130, -20, true, "Steel", SteelRows)},
        {"released",
         L"plain",
         {ui::arm(Area, 150, 110), ui::move(Area, 160, 130), ui::disarm(Area, 160, 130)},
         nodeCalls(110, 120, false, "Plain", {})},
        {"resized", L"plain", {ui::resize(Area, 400, 300)}, nodeCalls(100, 100, false, "Plain", {})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_view->showMaterial(c.material);
        for (const ui::Operation& operation : c.operations) ASSERT_EQ(user(operation), ui::Outcome::Done);
        std::vector<std::string> expected{"Clear"};
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        EXPECT_EQ(picture(), expected);
        // Ends any drag so that the next case starts from rest.
        user(ui::disarm(Area, 0, 0));
    }
    EXPECT_TRUE(errors().empty());
}

TEST_F(NodeViewTest, TheUpdateActionDrawsNothing)
{
    m_view->showMaterial(L"plain");
    const std::size_t before = allCalls().size();
    // The host's update notification: no user operation makes it, so the
    // action runs as the host would run it.
    MaterialsGraphView::updateAction("D", Area, m_view.get());
    EXPECT_EQ(allCalls().size(), before);
}

// The node spans [x, x + 200) by [y, y + height): a press starts a drag
// only inside.
TEST_F(NodeViewTest, PressesInsideTheNodeStartADrag)
{
    // The node spans x 100 to 299 and y 100 to 115.
    m_view->showMaterial(L"plain");  // 200 by 16 at (100, 100)
    const struct {
        int x, y;
        bool inside;
    } presses[] = {{100, 100, true},  {299, 115, true}, {300, 100, false},
                   {100, 116, false}, {99, 100, false}, {150, 99, false}};
    for (const auto& press : presses) {
        SCOPED_TRACE(std::to_string(press.x) + ", " + std::to_string(press.y));
        const std::size_t before = allCalls().size();
        ASSERT_EQ(user(ui::arm(Area, press.x, press.y)), ui::Outcome::Done);
        EXPECT_EQ(m_view->dragging(), press.inside);
        EXPECT_EQ(m_view->node()->selected(), press.inside);
        if (!press.inside) {
            // A press outside leaves the node unselected, so nothing needs redrawing.
            EXPECT_EQ(allCalls().size(), before) << "a press outside draws nothing";
        }
        user(ui::disarm(Area, press.x, press.y));
        EXPECT_FALSE(m_view->dragging());
        EXPECT_FALSE(m_view->node()->selected());
    }
}

TEST_F(NodeViewTest, APressWithNoNodeOrASecondPressOnlyMovesTheAnchor)
{
    ASSERT_EQ(user(ui::arm(Area, 150, 110)), ui::Outcome::Done);
    EXPECT_FALSE(m_view->dragging());
    // With no node, the press adds no draw call of its own.
    EXPECT_TRUE(allCalls().size() == 1u) << "only the background";
    user(ui::disarm(Area, 150, 110));

    m_view->showMaterial(L"steel");
    user(ui::arm(Area, 150, 110));
    user(ui::arm(Area, 10, 20));  // while dragging: the anchor only
    EXPECT_TRUE(m_view->dragging());
    user(ui::move(Area, 15, 30));
    // The anchor moved to (10, 20), so the move to (15, 30) shifts the node by (5, 10), from (100,
    // 100) to (105, 110).
    expectNodeAt(105, 110);

    // Moves after the release leave the node where it is.
    user(ui::disarm(Area, 15, 30));
    user(ui::move(Area, 50, 50));
    expectNodeAt(105, 110);
}

TEST_F(NodeViewTest, ADoubleClickInsideTheNodeEmitsItsMaterial)
{
    user(ui::doubleClick(Area, 150, 110));
    EXPECT_TRUE(m_activated.empty()) << "no node";

    m_view->showMaterial(L"steel");
    user(ui::doubleClick(Area, 99, 110));
    // Steel is 116 high, so y 216 is one past its bottom edge.
    user(ui::doubleClick(Area, 150, 216));
    EXPECT_TRUE(m_activated.empty()) << "outside";

    user(ui::arm(Area, 150, 110));
    // (299, 215) is the node's bottom-right pixel.
    user(ui::doubleClick(Area, 299, 215));
    EXPECT_EQ(m_activated, std::vector<std::wstring>{L"steel"});
    EXPECT_TRUE(m_view->dragging()) << "the drag goes on";
}

// The node a drag holds is never used after it was replaced or removed.
TEST_F(NodeViewTest, ReplacingOrRemovingTheNodeEndsADrag)
{
    m_view->showMaterial(L"steel");
    user(ui::arm(Area, 150, 110));
    user(ui::move(Area, 160, 120));
    // The drag ends with the old node; the new node stays put under the moves below.
    m_view->showMaterial(L"plain");
    EXPECT_FALSE(m_view->dragging());
    expectNodeAt(100, 100);
    EXPECT_FALSE(m_view->node()->selected());
    user(ui::move(Area, 200, 200));
    user(ui::disarm(Area, 200, 200));
    expectNodeAt(100, 100);

    user(ui::arm(Area, 150, 110));
    // Removing a material that is not shown leaves the node and the drag alone.
    m_manager.materialRemoved()(L"steel");  // not the shown one
    EXPECT_TRUE(m_view->dragging());
    ASSERT_TRUE(m_view->node());
    m_manager.materialRemoved()(L"plain");
    EXPECT_FALSE(m_view->node());
    EXPECT_FALSE(m_view->dragging());
    // After the shown material is removed, the redraw clears the area and draws no node.
    EXPECT_EQ(picture(), std::vector<std::string>{"Clear"});
    const std::size_t before = allCalls().size();
    user(ui::move(Area, 200, 200));
    user(ui::disarm(Area, 200, 200));
    user(ui::doubleClick(Area, 150, 110));
    // With no node, moves, releases and double clicks draw nothing and emit nothing.
    EXPECT_EQ(allCalls().size(), before);
    EXPECT_TRUE(m_activated.empty());
    EXPECT_TRUE(errors().empty());
}

TEST_F(NodeViewTest, AnEmptyOrUnknownIdKeepsTheShownNode)
{
    m_view->showMaterial(L"steel");
    user(ui::arm(Area, 150, 110));
    user(ui::move(Area, 160, 110));
    const std::size_t before = allCalls().size();
    // An empty id is ignored without a throw, and the unknown id throws out_of_range; neither
    // redraws.
    m_view->showMaterial(L"");
    EXPECT_THROW(m_view->showMaterial(L"unknown"), std::out_of_range);
    EXPECT_EQ(allCalls().size(), before);
    // The earlier move of (10, 0) still holds, and the drag goes on.
    expectNodeAt(110, 100);
    EXPECT_TRUE(m_view->dragging());
}

// A failing host call inside an action is logged and ends only that action.
TEST_F(NodeViewTest, AFailedHostCallInAnActionIsLogged)
{
    m_view->showMaterial(L"steel");
    ProTestInjectFailure("ProUIDrawingareaRectFill", 1, PRO_TK_GENERAL_ERROR, 1);
    // The failing fill happens in the redraw the press triggers; the error is logged and the
    // action still reports Done.
    EXPECT_EQ(user(ui::arm(Area, 150, 110)), ui::Outcome::Done);
    EXPECT_EQ(errors().size(), 1u);
    user(ui::move(Area, 170, 110));
    // The press still began the drag, so moving 20 to the right puts the node at (120, 100).
    expectNodeAt(120, 100);
}

TEST_F(NodeViewTest, AFailedConstructionLeavesNoDrawingArea)
{
    // Drops the fixture's view so the area name is free for the constructions below.
    m_view.reset();
    for (const char* step : {"ProUIDrawingareaMoveActionSet", "ProUIDrawingareaBackgroundcolorSet"}) {
        SCOPED_TRACE(step);
        ProTestInjectFailure(step, 1, PRO_TK_GENERAL_ERROR, 1);
        EXPECT_THROW(MaterialsGraphView("D", "L", 0, 0, &m_manager), vlr_creo::CreoException);
        EXPECT_FALSE(ui::component("D", Area));
    }
    // A failed removal is logged, not thrown.
    auto view = std::make_unique<MaterialsGraphView>("D", "L", 0, 0, &m_manager);
    ProTestInjectFailure("ProUILayoutDrawingareaRemove", 1, PRO_TK_GENERAL_ERROR, 1);
    // The removal runs in the destructor, so the failure is logged rather than thrown out of it.
    EXPECT_NO_THROW(view.reset());
    EXPECT_EQ(errors().size(), 1u);
}

TEST_F(NodeViewTest, ThePictureIsWrittenAsSvg)
{
    m_view->showMaterial(L"steel");
    // Renders the recorded draw calls, so the header and row labels appear as text in the SVG.
    const std::string svg = ui::svg("D", Area);
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    EXPECT_NE(svg.find("Steel"), std::string::npos);
    EXPECT_NE(svg.find("Coating Color"), std::string::npos);
}

}  // namespace
