/*
 * Tests of Table against the headless host toolkit, checked through the toolkit call log, the
 * host's view of the component and the error records. The fixture gives every test a dialog D with
 * a layout L, so a Table only needs to add itself to L. Row and column names are the table name
 * plus "row" or "column" plus a number. Activations from the host come back as positions through
 * cellActivated. Failures in a host call either throw CreoException and leave the table as it was,
 * or, in the destructor and in activations, are logged and skipped.
 */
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
#include "protk/ProUITable.h"
#include "vlr_creo/CreoException.h"
#include "vlr_creo/Ui/LayoutHelpers.h"
#include "vlr_creo/Ui/Table.h"

namespace {

using test_support::toolkitCalls;
using test_support::toolkitCallsNamed;
using ui_test::hostComponent;
using vlr_creo::CreoException;
using vlr_creo::Ui::Table;
namespace ui = protk::ui;

using Cell = std::pair<std::uint32_t, std::uint32_t>;

// A dialog "D" with a layout "L" for the table "T" to live in.
class TableTest : public ui_test::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        const ProUIGridopts grid = vlr_creo::Ui::gridPlacement(0, 0);
        ASSERT_EQ(ProUIDialogCreate("D", nullptr), 0);
        ASSERT_EQ(ProUIDialogLayoutAdd("D", "L", &grid), 0);
        // The dialog and layout calls are dropped from the log, so toolkitCallsNamed sees only
        // what a Table does.
        ProTestClearCallLog();
    }

    // A table with two columns and rows of two texts each, its activations
    // recorded in m_activated.
    std::unique_ptr<Table> makeTable(int rowCount)
    {
        auto table = std::make_unique<Table>("T", "D", "L", 0, 0);
        table->setColumns({L"Id", L"Name"});
        for (int i = 0; i < rowCount; ++i)
            table->addRow({L"id" + std::to_wstring(i), L"name" + std::to_wstring(i)});
        // The slot is connected after the rows are added, so only activations reach m_activated,
        // as (row, column) positions.
        table->cellActivated().connect(
            [this](std::uint32_t row, std::uint32_t column) { m_activated.emplace_back(row, column); });
        return table;
    }

    // The host's row names in host order, not the table's own bookkeeping.
    static std::vector<std::string> hostRows() { return hostComponent("D", "T").tableRows; }

    std::vector<Cell> m_activated;
};

TEST_F(TableTest, InsertsAfterTheLastNameAndTheFirstOnesWithoutPredecessor)
{
    Table table("MaterialsManagerViewTable", "D", "L", 2, 3);
    table.setColumns({L"Id", L"Name"});
    // insertRows returns the position of the first new row: 2 rows into an empty table give 0,
    // then 1 more gives 2, and 1 column after two gives 2.
    EXPECT_EQ(table.insertRows(2), 0u);
    EXPECT_EQ(table.insertRows(1), 2u);
    EXPECT_EQ(table.insertColumns(1), 2u);

    // The first insert of rows or columns passes null as predecessor; later inserts name the
    // current last row or column, here row1 and column1.
    EXPECT_EQ(
        toolkitCallsNamed({"ProUILayoutTableAdd", "ProUITableColumnsInsert", "ProUITableColumnLabelSet",
                           "ProUITableRowsInsert"}),
        (std::vector<std::string>{
            "ProUILayoutTableAdd(\"D\", \"L\", \"MaterialsManagerViewTable\", {2 3 1 1 1 1 1 1 1 1 -1 -1 -1 "
            "-1})",
            "ProUITableColumnsInsert(\"D\", \"MaterialsManagerViewTable\", null, 2, "
            "[\"MaterialsManagerViewTablecolumn0\" \"MaterialsManagerViewTablecolumn1\"])",
            "ProUITableColumnLabelSet(\"D\", \"MaterialsManagerViewTable\", "
            "\"MaterialsManagerViewTablecolumn0\", \"Id\")",
            "ProUITableColumnLabelSet(\"D\", \"MaterialsManagerViewTable\", "
            "\"MaterialsManagerViewTablecolumn1\", \"Name\")",
            "ProUITableRowsInsert(\"D\", \"MaterialsManagerViewTable\", null, 2, "
            "[\"MaterialsManagerViewTablerow0\" \"MaterialsManagerViewTablerow1\"])",
            "ProUITableRowsInsert(\"D\", \"MaterialsManagerViewTable\", \"MaterialsManagerViewTablerow1\", "
            "1, [\"MaterialsManagerViewTablerow2\"])",
            "ProUITableColumnsInsert(\"D\", \"MaterialsManagerViewTable\", "
            "\"MaterialsManagerViewTablecolumn1\", 1, [\"MaterialsManagerViewTablecolumn2\"])"}));
    // Past the last row, rowName still returns the name for that number: 7 gives
    // "MaterialsManagerViewTablerow7".
    EXPECT_EQ(table.rowName(7), "MaterialsManagerViewTablerow7");
    EXPECT_EQ(table.columnName(1), "MaterialsManagerViewTablecolumn1");
}

TEST_F(TableTest, DestructorDeletesRowsThenColumnsThenRemovesTheTable)
{
    // Destruction deletes all rows in one call, then all columns in one call, then removes the
    // table from L.
    makeTable(2).reset();
    const std::vector<std::string> expected{
        "ProUITableRowsDelete(\"D\", \"T\", 2, [\"Trow0\" \"Trow1\"])",
        "ProUITableColumnsDelete(\"D\", \"T\", 2, [\"Tcolumn0\" \"Tcolumn1\"])",
        "ProUILayoutTableRemove(\"D\", \"L\", \"T\")"};
    EXPECT_EQ(
        toolkitCallsNamed({"ProUITableRowsDelete", "ProUITableColumnsDelete", "ProUILayoutTableRemove"}),
        expected);
    EXPECT_FALSE(ui::component("D", "T"));

    ProTestClearCallLog();
    {
        // With no rows or columns, the delete calls are skipped and only the removal is made.
        Table empty("T", "D", "L", 0, 0);
    }
    EXPECT_EQ(
        toolkitCallsNamed({"ProUITableRowsDelete", "ProUITableColumnsDelete", "ProUILayoutTableRemove"}),
        std::vector<std::string>{"ProUILayoutTableRemove(\"D\", \"L\", \"T\")"});
}

TEST_F(TableTest, DestructorLogsAFailedStepAndGoesOn)
{
    auto table = makeTable(1);
    // Both delete steps fail; the destructor must not throw, must log one error per step and must
    // still remove the table.
    ProTestInjectFailure("ProUITableRowsDelete", 1, PRO_TK_GENERAL_ERROR, 1);
    ProTestInjectFailure("ProUITableColumnsDelete", 1, PRO_TK_GENERAL_ERROR, 1);
    EXPECT_NO_THROW(table.reset());
    EXPECT_EQ(errors().size(), 2u);
    EXPECT_FALSE(ui::component("D", "T")) << "the table is still removed";
}

TEST_F(TableTest, CellsAreReadAndWrittenByPosition)
{
    auto table = makeTable(3);
    EXPECT_EQ(table->cellText(1, 0), L"id1");
    table->setCellText(1, 1, L"renamed");
    EXPECT_EQ(table->cellText(1, 1), L"renamed");
    // Row 3 of three and column 2 of two are out of range and throw std::out_of_range.
    EXPECT_THROW(table->cellText(3, 0), std::out_of_range);
    EXPECT_THROW(table->setCellText(0, 2, L"x"), std::out_of_range);

    EXPECT_THROW(table->removeRow(3), std::out_of_range);
    EXPECT_EQ(table->rows(), 3u);
    // Positions shift after a removal: position 0 is now Trow1, which holds "id1".
    table->removeRow(0);
    EXPECT_EQ(hostRows(), (std::vector<std::string>{"Trow1", "Trow2"}));
    EXPECT_EQ(table->cellText(0, 0), L"id1");
    EXPECT_EQ(table->rowName(0), "Trow1");

    table->setColumnResizingFactor(1, 1);
    // Column index 1 is the second column in the host's column list.
    EXPECT_EQ(hostComponent("D", "T").tableColumns.at(1).resizingFactor, 1);
}

// A removed row's number is never used again, so a later row gets a name of
// its own and activations reach the row that shows the name.
TEST_F(TableTest, RowsAfterARemovalKeepUniqueNamesAndTheirActivations)
{
    auto table = makeTable(3);
    table->removeRow(1);
    table->addRow({L"id3", L"name3"});
    // Trow1's number is not reused: the new row becomes Trow3 at position 2.
    EXPECT_EQ(hostRows(), (std::vector<std::string>{"Trow0", "Trow2", "Trow3"}));
    EXPECT_EQ(table->rowName(2), "Trow3");

    EXPECT_EQ(ui::perform("D", ui::activateCells("T", {{"Trow2", "Tcolumn1"}, {"Trow3", "Tcolumn0"}})),
              ui::Outcome::Done);
    // Trow2 now sits at position 1 and Trow3 at position 2, so the two pairs emit (1, 1) and (2,
    // 0) in host order.
    EXPECT_EQ(m_activated, (std::vector<Cell>{{1, 1}, {2, 0}}));
    EXPECT_EQ(table->cellText(1, 0), L"id2");
    EXPECT_TRUE(errors().empty());
}

// What the host reports, pair by pair, and what the table emits: names the
// table did not make are logged and skipped, the others still emit.
TEST_F(TableTest, ActivationsEmitPositionsInHostOrderAndSkipForeignNames)
{
    auto table = makeTable(3);
    // Rows and columns that someone else put into the host's table.
    const char* strayRows[] = {"Trow", "Xrow3", "Trowabc", "Trow4294967296", "Trow99"};
    // These rows and columns exist only in the host, inserted directly after Trow2 and Tcolumn1,
    // so the table knows none of their names.
    ASSERT_EQ(ProUITableRowsInsert("D", "T", "Trow2", 5, strayRows), 0);
    const char* strayColumns[] = {"Tcolumn", "Tcolumn-1"};
    ASSERT_EQ(ProUITableColumnsInsert("D", "T", "Tcolumn1", 2, strayColumns), 0);

    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> cells;
        std::vector<Cell> emitted;
        std::size_t errors;
    };
    // Every bad pair adds exactly one error, and good pairs in the same activation still emit: in
    // the first-prefix case only (1, 0) comes out.
    const Case cases[] = {
        {"three cells in host order",
         {{"Trow2", "Tcolumn0"}, {"Trow0", "Tcolumn1"}, {"Trow1", "Tcolumn1"}},
         {{2, 0}, {0, 1}, {1, 1}},
         0},
        {"row name that is only the prefix", {{"Trow", "Tcolumn0"}, {"Trow1", "Tcolumn0"}}, {{1, 0}}, 1},
        {"other prefix of the same length", {{"Xrow3", "Tcolumn0"}}, {}, 1},
        {"not a number", {{"Trowabc", "Tcolumn0"}}, {}, 1},
        {"beyond 32 bits", {{"Trow4294967296", "Tcolumn0"}}, {}, 1},
        {"well formed but not a row of the table", {{"Trow99", "Tcolumn0"}}, {}, 1},
        {"column name that is only the prefix", {{"Trow0", "Tcolumn"}}, {}, 1},
        {"negative column", {{"Trow0", "Tcolumn-1"}, {"Trow0", "Tcolumn0"}}, {{0, 0}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_activated.clear();
        // Cleared per case, so each case's error count stands on its own.
        m_log.clear();
        EXPECT_EQ(ui::perform("D", ui::activateCells("T", c.cells)), ui::Outcome::Done);
        EXPECT_EQ(m_activated, c.emitted);
        EXPECT_EQ(errors().size(), c.errors);
    }
}

// A plain function rather than a lambda: copying a lambda without state
// into the signal makes GCC report bytes of the empty functor as unset.
void throwingSlot(std::uint32_t, std::uint32_t)
{
    throw std::runtime_error("slot failed");
}

TEST_F(TableTest, ASlotThatThrowsStaysInsideTheActionAndTheNamesAreFreed)
{
    auto table = makeTable(1);
    // Connected after makeTable's recording slot, so the table has two slots.
    table->cellActivated().connect(&throwingSlot);
    // The exception does not leave perform, which still returns Done, and its message becomes the
    // single error record.
    EXPECT_EQ(ui::perform("D", ui::activateCells("T", {{"Trow0", "Tcolumn0"}})), ui::Outcome::Done);
    EXPECT_EQ(errors(), std::vector<std::string>{"slot failed"});
    // The fixture checks that the selected names went back to the host.
}

TEST_F(TableTest, AFailedInsertLeavesTheTableAsBefore)
{
    auto table = makeTable(1);
    ProTestInjectFailure("ProUITableRowsInsert", 1, PRO_TK_GENERAL_ERROR, 1);
    // The failed row insert throws CreoException and the row count stays 1; the failed column
    // insert leaves two columns.
    EXPECT_THROW(table->addRow({L"a", L"b"}), CreoException);
    EXPECT_EQ(table->rows(), 1u);
    ProTestInjectFailure("ProUITableColumnsInsert", 1, PRO_TK_GENERAL_ERROR, 1);
    EXPECT_THROW(table->insertColumns(2), CreoException);
    EXPECT_EQ(table->columns(), 2u);

    table->addRow({L"c", L"d"});
    // The failed insert still used number 1, so the next row is Trow2, not Trow1.
    EXPECT_EQ(hostRows(), (std::vector<std::string>{"Trow0", "Trow2"}));
    table.reset();
    // The destructor deletes only Trow0 and Trow2, so no delete step fails.
    EXPECT_TRUE(errors().empty()) << "the destructor names only rows the host has";
}

TEST_F(TableTest, AFailedActionSetRemovesTheTableAgain)
{
    ProTestInjectFailure("ProUITableActivateActionSet", 1, PRO_TK_GENERAL_ERROR, 1);
    // When setting the activate action fails, the constructor throws, and the table it added to L
    // is removed again.
    EXPECT_THROW(Table("T", "D", "L", 0, 0), CreoException);
    EXPECT_FALSE(ui::component("D", "T"));
}

TEST_F(TableTest, LayoutHelpersAddTheirComponentsInOneCall)
{
    using namespace vlr_creo::Ui;
    addLayoutInputPanel("D", "L", "plain", L"text", 0, 0, 0);
    addLayoutInputPanel("D", "L", "limited", L"path", 1, 0, 260);
    addLayoutLabeledDoubleInput("D", "L", "number", L"x", 0.25, 2, 4);
    addLayoutPushButton("D", "L", "button", L"P", 3, 1);

    // Only the panel given a length of 260 sets a maximum length; a length of 0 makes no such
    // call.
    EXPECT_EQ(test_support::countToolkitCalls("ProUIInputpanelMaxlenSet"), 1u);
    const ui::Component plain = hostComponent("D", "plain");
    EXPECT_EQ(plain.text, L"text");
    EXPECT_EQ(plain.inputType, 1);
    EXPECT_EQ(hostComponent("D", "limited").maxLength, 260);

    // The labeled input adds a label named "label_" plus the input's name in the given column, and
    // the input one column to its right: column 4 and column 5 here.
    const ui::Component label = hostComponent("D", "label_number");
    const ui::Component number = hostComponent("D", "number");
    EXPECT_EQ(label.text, L"x");
    EXPECT_EQ(label.grid, (std::array<int, 14>{2, 4, 1, 1, 1, 1, 1, 1, 1, 1, -1, -1, -1, -1}));
    EXPECT_EQ(number.grid, (std::array<int, 14>{2, 5, 1, 1, 1, 1, 1, 1, 1, 1, -1, -1, -1, -1}));
    EXPECT_EQ(number.inputType, 3);
    EXPECT_EQ(number.text, L"0.25");
    EXPECT_EQ(hostComponent("D", "button").text, L"P");
    EXPECT_EQ(hostComponent("D", "button").parent, "L");
}

}  // namespace
