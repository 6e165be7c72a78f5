/*
 * Tests MaterialsLibraryView, the table that lists the library's templates inside the layout "L"
 * of dialog "D". It makes one row per template, named with a prefix plus the id in UTF-8, and
 * labels the row with the material's name. Activated rows emit templateSelected once each, in cell
 * order; rows that name no template are logged and skipped. A failed construction leaves no table.
 * Destroying the view removes the table, and a failed removal is logged rather than thrown.
 */
#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "protk/ProUIDialog.h"
#include "protk/ProUILayout.h"
#include "protk/ProUITable.h"
#include "vlr_creo/CreoException.h"
#include "vlr_creo/MaterialsLibrary.h"
#include "vlr_creo/Ui/LayoutHelpers.h"
#include "vlr_creo/Ui/MaterialsLibraryView.h"

namespace {

using ui_test::hostComponent;
using vlr_creo::MaterialsLibrary;
using vlr_creo::Ui::MaterialsLibraryView;
namespace ui = protk::ui;

constexpr const char* TableName = "MaterialsLibraryView";

vlr::DataMaterialx named(const std::wstring& name)
{
    vlr::DataMaterialx material;
    material.name = name;
    return material;
}

class MaterialsLibraryViewTest : public ui_test::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        m_library.insert(vlr_creo::makeGenericMaterial());
        // The view adds its table into an existing layout, so the dialog and the layout are
        // created first for each test.
        const ProUIGridopts grid = vlr_creo::Ui::gridPlacement(0, 0);
        ASSERT_EQ(ProUIDialogCreate("D", nullptr), 0);
        ASSERT_EQ(ProUIDialogLayoutAdd("D", "L", &grid), 0);
    }

    std::unique_ptr<MaterialsLibraryView> makeView()
    {
        // The 2 and 0 passed here are the first two grid entries checked in the first test. The
        // slot records each selected id for comparison.
        auto view = std::make_unique<MaterialsLibraryView>("D", "L", 2, 0, &m_library);
        view->templateSelected().connect([this](std::wstring id) { m_selected.push_back(id); });
        return view;
    }

    static ui::Outcome activate(const std::vector<std::string>& rows)
    {
        // One Name cell per row, all activated in a single operation.
        std::vector<std::pair<std::string, std::string>> cells;
        for (const std::string& row : rows) cells.emplace_back(row, "Name");
        return ui::perform("D", ui::activateCells(TableName, cells));
    }

    MaterialsLibrary m_library;
    std::vector<std::wstring> m_selected;
};

TEST_F(MaterialsLibraryViewTest, ListsTheGenericTemplateUnderItsId)
{
    auto view = makeView();
    const ui::Component table = hostComponent("D", TableName);
    EXPECT_EQ(table.parent, "L");
    EXPECT_EQ(table.grid, (std::array<int, 14>{2, 0, 1, 1, 1, 1, 1, 1, 1, 1, -1, -1, -1, -1}));
    EXPECT_TRUE(table.autohighlight);
    ASSERT_EQ(table.tableColumns.size(), 1u);
    EXPECT_EQ(table.tableColumns[0].name, "Name");
    EXPECT_EQ(table.tableColumns[0].label, L"Material Template");
    EXPECT_EQ(table.tableColumns[0].resizingFactor, 1);
    // The row name is the prefix plus the id, while the cell shows the material's name.
    ASSERT_EQ(table.tableRows, std::vector<std::string>{"MaterialsLibraryView_row_generic_matarial_"});
    EXPECT_EQ(table.cells.at({table.tableRows[0], "Name"}).label, L"Generic Material");

    EXPECT_EQ(activate({"MaterialsLibraryView_row_generic_matarial_"}), ui::Outcome::Done);
    EXPECT_EQ(m_selected, std::vector<std::wstring>{L"generic_matarial_"});

    // Destroying the view removes its table from the dialog.
    view.reset();
    EXPECT_FALSE(ui::component("D", TableName));
}

TEST_F(MaterialsLibraryViewTest, IdsOutsideAsciiSurviveTheRowName)
{
    const std::wstring id = L"\u00e9b\u00e8ne_\u6728";
    m_library = {{id, named(L"Ebony")}, {L"wood", named(L"Wood")}};
    auto view = makeView();
    // The literal is split because a hex escape would otherwise swallow the following 'b' as
    // another hex digit. The expected row carries the id's characters as UTF-8 bytes.
    const std::string row =
        "MaterialsLibraryView_row_\xc3\xa9"
        "b\xc3\xa8ne_\xe6\x9c\xa8";
    const auto rows = hostComponent("D", TableName).tableRows;
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_NE(std::find(rows.begin(), rows.end(), row), rows.end());

    // Two cells activated at once: one signal each, in the host's order.
    EXPECT_EQ(activate({"MaterialsLibraryView_row_wood", row}), ui::Outcome::Done);
    EXPECT_EQ(m_selected, (std::vector<std::wstring>{L"wood", id}));
}

TEST_F(MaterialsLibraryViewTest, AnEmptyLibraryGivesTheHeadingAndNoRows)
{
    m_library.clear();
    auto view = makeView();
    // Even an empty library gets its heading column.
    EXPECT_EQ(hostComponent("D", TableName).tableColumns.size(), 1u);
    EXPECT_TRUE(hostComponent("D", TableName).tableRows.empty());
}

// Rows the view did not make, or that name no template, are logged and
// skipped; the others in the same activation still count.
TEST_F(MaterialsLibraryViewTest, ForeignRowsAreSkippedAndLogged)
{
    auto view = makeView();
    // "Stranger" lacks the view's prefix, and the bare prefix names an empty id, so each gives one
    // logged error.
    const char* const rows[] = {"Stranger", "MaterialsLibraryView_row_"};
    ASSERT_EQ(ProUITableRowsInsert("D", TableName, nullptr, 2, rows), 0);
    EXPECT_EQ(
        activate({"Stranger", "MaterialsLibraryView_row_", "MaterialsLibraryView_row_generic_matarial_"}),
        ui::Outcome::Done);
    EXPECT_EQ(m_selected, std::vector<std::wstring>{L"generic_matarial_"});
    EXPECT_EQ(errors().size(), 2u);
}

TEST_F(MaterialsLibraryViewTest, AFailedConstructionLeavesNoTable)
{
    // Each step fails on its first call. The constructor must throw, and no table may remain in
    // the dialog.
    for (const char* step : {"ProUITableColumnsInsert", "ProUITableActivateActionSet", "ProUITableRowsInsert",
                             "ProUITableCellLabelSet"}) {
        SCOPED_TRACE(step);
        ProTestInjectFailure(step, 1, PRO_TK_GENERAL_ERROR, 1);
        EXPECT_THROW(MaterialsLibraryView("D", "L", 0, 0, &m_library), vlr_creo::CreoException);
        EXPECT_FALSE(ui::component("D", TableName));
    }
    auto view = makeView();
    // A failing removal while the view is destroyed is logged, not thrown, so destruction still
    // completes.
    ProTestInjectFailure("ProUILayoutTableRemove", 1, PRO_TK_GENERAL_ERROR, 1);
    EXPECT_NO_THROW(view.reset());
    EXPECT_EQ(errors().size(), 1u);
}

}  // namespace
