/*
 * Tests the materials table view and the material selector dialog against the simulated host UI.
 * SetUp fills a material map with three entries and has the manager track it. makeView builds the
 * view inside dialog "D" and records every id it emits in m_selected. shownRows reads the id and
 * name cells back from the host table, and managerRows lists the map in its iteration order, so
 * comparing the two checks that the table mirrors the manager. The selector tests queue their user
 * operations before constructing the dialog, because those operations are performed while the
 * constructor runs it.
 */
#include <array>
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
#include "vlr_creo/Ui/MaterialSelectorDialog.h"
#include "vlr_creo/Ui/MaterialsManagerView.h"

namespace {

using ui_test::hostComponent;
using vlr_creo::MaterialMap;
using vlr_creo::MaterialsManager;
using vlr_creo::Ui::MaterialSelectorDialog;
using vlr_creo::Ui::MaterialsManagerView;
namespace ui = protk::ui;

// Row and column names are built by appending "row" or "column" and an index to this, so
// rowName(2) gives "MaterialsManagerViewTablerow2".
constexpr const char* TableName = "MaterialsManagerViewTable";

// A material with only its name set; the name is the only field the table shows.
vlr::DataMaterialx named(const std::wstring& name)
{
    vlr::DataMaterialx material;
    material.name = name;
    return material;
}

std::string rowName(int number)
{
    return std::string(TableName) + "row" + std::to_string(number);
}

std::string columnName(int number)
{
    return std::string(TableName) + "column" + std::to_string(number);
}

class MaterialsListTest : public ui_test::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // Expected rows are always read back from the map rather than written out here, so the
        // tests hold whatever order the map iterates in.
        m_materials = {{L"steel", named(L"Steel")}, {L"glass", named(L"Glass")}, {L"wood", named(L"Wood")}};
        // The manager works on this map itself, so later direct edits to m_materials, such as
        // clear() or emplace() in the tests, show through it.
        m_manager.trackMaterials(&m_materials);
    }

    // The view in a layout "L" of a dialog "D", its selections recorded.
    std::unique_ptr<MaterialsManagerView> makeView()
    {
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value; the dialog and layout must exist before the view adds its table to "L".
        const ProUIGridopts grid = vlr_creo::Ui::gridPlacement(0, 0);
        EXPECT_EQ(ProUIDialogCreate("D", nullptr), 0);
        EXPECT_EQ(ProUIDialogLayoutAdd("D", "L", &grid), 0);
        auto view = std::make_unique<MaterialsManagerView>("D", "L", 0, 0, &m_manager);
        // Connected before any cell is activated, so every selection lands in m_selected in the
        // order it was emitted.
        view->materialSelected().connect([this](const std::wstring& id) { m_selected.push_back(id); });
        return view;
    }

    // The (Id, Name) texts of the rows as the host shows them.
    static std::vector<std::pair<std::wstring, std::wstring>> shownRows(const std::string& dialog = "D")
    {
        // Reads what the host holds, not what the view believes, so a row the view lost track of
        // would still show here.
        const ui::Component table = hostComponent(dialog, TableName);
        std::vector<std::pair<std::wstring, std::wstring>> rows;
        // Rows come in the host's table order; at() throws if a row lacks either cell, which fails
        // the test.
        for (const std::string& row : table.tableRows)
            rows.emplace_back(table.cells.at({row, columnName(0)}).label,
                              table.cells.at({row, columnName(1)}).label);
        return rows;
    }

    std::vector<std::pair<std::wstring, std::wstring>> managerRows()
    {
        std::vector<std::pair<std::wstring, std::wstring>> rows;
        for (const auto& [id, material] : m_materials) rows.emplace_back(id, material.name);
        return rows;
    }

    MaterialMap m_materials;
    // Default-constructed and pointed at m_materials in SetUp; declared after the map so it is
    // destroyed first.
    MaterialsManager m_manager;
    std::vector<std::wstring> m_selected;
};

TEST_F(MaterialsListTest, ShowsTheMaterialsInTheManagersOrderUnderIdAndName)
{
    auto view = makeView();
    const ui::Component table = hostComponent("D", TableName);
    // ASSERT, so the two indexed column checks below never read past the end.
    ASSERT_EQ(table.tableColumns.size(), 2u);
    EXPECT_EQ(table.tableColumns[0].label, L"Id");
    EXPECT_EQ(table.tableColumns[1].label, L"Name");
    EXPECT_EQ(table.tableColumns[1].resizingFactor, 1);
    EXPECT_EQ(table.parent, "L");
    EXPECT_EQ(shownRows(), managerRows());

    // Destroying the view removes its table, while dialog "D" itself stays with the host.
    view.reset();
    EXPECT_FALSE(ui::component("D", TableName));
}

TEST_F(MaterialsListTest, AnEmptyManagerGivesTheHeadingsAndNoRows)
{
    m_materials.clear();
    auto view = makeView();
    EXPECT_EQ(hostComponent("D", TableName).tableColumns.size(), 2u);
    EXPECT_TRUE(hostComponent("D", TableName).tableRows.empty());
}

TEST_F(MaterialsListTest, FollowsTheManagersSignals)
{
    auto view = makeView();
    auto rows = managerRows();

    // A new id through setMaterial reaches the view as an addition.
    m_manager.setMaterial(L"brass", named(L"Brass"));
    rows.emplace_back(L"brass", L"Brass");
    EXPECT_EQ(shownRows(), rows) << "a new material becomes the last row";

    // A second row for the same id: only the first one follows a change.
    m_manager.materialAdded()(L"glass");
    rows.emplace_back(L"glass", L"Glass");
    m_manager.setMaterial(L"glass", named(L"Frosted Glass"));
    // Only the first expected row with the id is renamed, matching the view, which updates the
    // first row it finds.
    for (auto& row : rows)
        if (row.first == L"glass") {
            row.second = L"Frosted Glass";
            break;
        }
    EXPECT_EQ(shownRows(), rows);

    // A material the list never saw has no row: its change shows nowhere.
    m_materials.emplace(L"hidden", named(L"Hidden"));
    m_manager.setMaterial(L"hidden", named(L"Still hidden"));
    EXPECT_EQ(shownRows(), rows);

    // An unknown id fails before the table changes and reaches the emitter.
    EXPECT_THROW(m_manager.materialChanged()(L"unknown"), std::out_of_range);
    EXPECT_THROW(m_manager.materialAdded()(L"unknown"), std::out_of_range);
    EXPECT_EQ(shownRows(), rows);

    // A removal takes the first row of the id only.
    const std::wstring removed = rows[0].first;
    // The earlier setMaterial rename did not reorder rows, so rows[0] is still the first shown
    // row.
    m_manager.materialRemoved()(removed);
    rows.erase(rows.begin());
    EXPECT_EQ(shownRows(), rows);
    // Not wrapped in EXPECT_THROW: removing an unknown id must return quietly with the table
    // unchanged.
    m_manager.materialRemoved()(L"unknown");
    EXPECT_EQ(shownRows(), rows);
}

TEST_F(MaterialsListTest, ActivatingAnyCellOfARowSelectsItsIdAlsoAfterARemoval)
{
    auto view = makeView();
    const auto rows = managerRows();
    ASSERT_EQ(ui::perform("D", ui::activateCells(TableName,
                                                 {{rowName(2), columnName(1)}, {rowName(0), columnName(0)}})),
              ui::Outcome::Done);
    // Ids arrive in activation order, and the column does not matter.
    EXPECT_EQ(m_selected, (std::vector<std::wstring>{rows[2].first, rows[0].first}));

    // Rows after a removed one still select their own ids.
    m_selected.clear();
    // After this removal the host still names the remaining rows row0 and row2; names are not
    // renumbered, so row2 keeps selecting its own material.
    m_manager.materialRemoved()(rows[1].first);
    ASSERT_EQ(ui::perform("D", ui::activateCells(TableName, {{rowName(2), columnName(1)}})),
              ui::Outcome::Done);
    EXPECT_EQ(m_selected, std::vector<std::wstring>{rows[2].first});
    // Three rows were ever inserted, so the new row gets the next name, row3, not the freed row1.
    m_manager.setMaterial(L"brass", named(L"Brass"));
    ASSERT_EQ(ui::perform("D", ui::activateCells(TableName, {{rowName(3), columnName(0)}})),
              ui::Outcome::Done);
    EXPECT_EQ(m_selected.back(), L"brass");
    EXPECT_TRUE(errors().empty());
}

class MaterialSelectorTest : public MaterialsListTest {
protected:
    static void queue(std::vector<ui::Operation> operations)
    {
        // Operations are keyed by the dialog name and are performed once the selector starts
        // running that dialog.
        ui::queue("MaterialSelectorDialog", std::move(operations));
    }
};

TEST_F(MaterialSelectorTest, ReturnsTheIdOfTheActivatedRow)
{
    const auto rows = managerRows();
    std::vector<std::pair<std::wstring, std::wstring>> shown;
    // Runs while the dialog is open, so it inspects the built dialog before the activation below
    // ends the run.
    queue({ui::run([&] {
               shown = shownRows("MaterialSelectorDialog");
               const ui::Component dialog = hostComponent("MaterialSelectorDialog", "MaterialSelectorDialog");
               EXPECT_EQ(dialog.text, L"Material Selector");
               EXPECT_EQ((std::vector<int>{dialog.width, dialog.height}), (std::vector<int>{800, 600}));
               EXPECT_EQ(hostComponent("MaterialSelectorDialog", "MaterialSelectorDialogLayout").grid,
                         (std::array<int, 14>{-1, -1, 1, 1, 1, 1, 1, 1, 1, 1, -1, -1, -1, -1}));
               EXPECT_EQ(hostComponent("MaterialSelectorDialog", TableName).parent,
                         "MaterialSelectorDialogLayout");
           }),
           ui::activateCells(TableName, {{rowName(1), columnName(1)}})});
    auto selector = std::make_unique<MaterialSelectorDialog>(&m_manager);
    EXPECT_EQ(shown, rows);
    // Cell (row1, column1) was activated, so the id of the second row comes back.
    EXPECT_EQ(selector->materialId(), rows[1].first);
    EXPECT_TRUE(ui::exists("MaterialSelectorDialog")) << "until the caller destroys it";
    selector.reset();
    EXPECT_FALSE(ui::exists("MaterialSelectorDialog"));
}

TEST_F(MaterialSelectorTest, ClosingReturnsNoId)
{
    queue({ui::close()});
    MaterialSelectorDialog selector(&m_manager);
    // Closing without activating leaves materialId() empty.
    EXPECT_TRUE(selector.materialId().empty());
}

TEST_F(MaterialSelectorTest, SeveralActivatedCellsLeaveTheLastId)
{
    const auto rows = managerRows();
    queue({ui::activateCells(TableName, {{rowName(0), columnName(0)}, {rowName(2), columnName(0)}})});
    MaterialSelectorDialog selector(&m_manager);
    // Both cells are in one operation; the later activation overwrites the earlier id.
    EXPECT_EQ(selector.materialId(), rows[2].first);
    EXPECT_TRUE(errors().empty());
}

// Whichever step of building fails, no part of the dialog stays with the
// host, and the selector opens again afterwards.
TEST_F(MaterialSelectorTest, AFailedConstructionLeavesNoDialog)
{
    const char* const steps[] = {
        "ProUIDialogReconfigure", "ProUIDialogTitleSet",       "ProUIDialogLayoutAdd",
        "ProUILayoutTableAdd",    "ProUITableColumnsInsert",   "ProUITableRowsInsert",
        "ProUITableCellLabelSet", "ProUIDialogCloseActionSet", "ProUIDialogActivate"};
    for (const char* step : steps) {
        SCOPED_TRACE(step);
        // Makes the named host call fail with PRO_TK_GENERAL_ERROR; the constructor must throw and
        // remove whatever it had already built.
        ProTestInjectFailure(step, 1, PRO_TK_GENERAL_ERROR, 1);
        EXPECT_THROW(MaterialSelectorDialog{&m_manager}, vlr_creo::CreoException);
        EXPECT_TRUE(ui::dialogs().empty());

        // With nothing queued the retry would have no operation to end its run; its success also
        // shows the injected failure no longer applies.
        queue({ui::close()});
        EXPECT_NO_THROW(MaterialSelectorDialog{&m_manager});
        EXPECT_TRUE(ui::dialogs().empty());
    }
}

}  // namespace
