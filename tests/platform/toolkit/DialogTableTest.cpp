/*
 * Tests the table component of a dialog: where inserted rows land, which row and cell edits are
 * refused, how template components are copied into cells, and how cell activation reaches the
 * activate action and the selected names. A shared fixture adds table T to layout L of dialog D.
 * The tests then drive the toolkit functions and check results through ui::component, ui::dump and
 * ui::perform. The row and cell tests also require that failed calls leave the table unchanged,
 * and that removing a row or the table frees everything it holds.
 */
#include <string>
#include <vector>

#include "protk/ProUIDialog.h"
#include "protk/ProUIInputpanel.h"
#include "protk/ProUILabel.h"
#include "protk/ProUILayout.h"
#include "protk/ProUITable.h"
#include "tests/platform/toolkit/DialogFixture.h"

using namespace dialog_test;
namespace ui = protk::ui;

namespace {

class DialogTable : public LayoutDialogTest {
protected:
    void SetUp() override
    {
        LayoutDialogTest::SetUp();
        // If the base fixture's SetUp failed fatally, the table is not added, so its own failure
        // is not reported on top.
        if (HasFatalFailure()) return;
        const ProUIGridopts place = at(0, 0);
        // Every test starts with table T placed at grid cell 0,0 of layout L.
        ASSERT_EQ(ProUILayoutTableAdd("D", "L", "T", &place), 0);
    }

    // The names go by value so that a braced list can be passed; data() gives the contiguous const
    // char* array the toolkit call expects, and the count is narrowed to int.
    static int insertRows(const char* after, std::vector<const char*> names)
    {
        return ProUITableRowsInsert("D", "T", after, static_cast<int>(names.size()), names.data());
    }

    // The row names in their current order, as recorded on the table component.
    static std::vector<std::string> rows() { return ui::component("D", "T")->tableRows; }
};

}  // namespace

TEST_F(DialogTable, RowsGoAfterTheirPredecessorOrFirstAndKeepUniqueNames)
{
    // Trace: [r0 r1], then r2 after r1 gives [r0 r1 r2], a after r0 gives [r0 a r1 r2], and a null
    // predecessor puts z first, giving the expected order.
    ASSERT_EQ(insertRows(nullptr, {"r0", "r1"}), 0);
    ASSERT_EQ(insertRows("r1", {"r2"}), 0);
    ASSERT_EQ(insertRows("r0", {"a"}), 0);
    ASSERT_EQ(insertRows(nullptr, {"z"}), 0);
    EXPECT_EQ(rows(), (std::vector<std::string>{"z", "r0", "a", "r1", "r2"}));

    EXPECT_EQ(insertRows("missing", {"b"}), PRO_TK_E_NOT_FOUND);
    // A name is refused both when it is already a row and when it repeats within the same batch.
    EXPECT_EQ(insertRows(nullptr, {"b", "r2"}), PRO_TK_E_ALREADY_EXISTS);
    EXPECT_EQ(insertRows(nullptr, {"b", "b"}), PRO_TK_E_ALREADY_EXISTS);
    EXPECT_EQ(ProUITableRowsInsert("D", "T", nullptr, -1, nullptr), PRO_TK_BAD_INPUTS);
    // Each refused insert is all or nothing: "b" from the duplicate batches was not kept either.
    EXPECT_EQ(rows().size(), 5u) << "a failed insert changes nothing";

    const char* gone[] = {"a", "z"};
    ASSERT_EQ(ProUITableRowsDelete("D", "T", 2, gone), 0);
    const char* unknown[] = {"r0", "zz"};
    // One unknown name refuses the whole delete, so r0 stays.
    EXPECT_EQ(ProUITableRowsDelete("D", "T", 2, unknown), PRO_TK_E_NOT_FOUND);
    EXPECT_EQ(rows(), (std::vector<std::string>{"r0", "r1", "r2"}));
}

TEST_F(DialogTable, CellsHoldTextsAndCopiesOfTemplates)
{
    const char* columns[] = {"c0", "c1"};
    ASSERT_EQ(ProUITableColumnsInsert("D", "T", nullptr, 2, columns), 0);
    ASSERT_EQ(ProUITableColumnLabelSet("D", "T", "c0", L"Id"), 0);
    ASSERT_EQ(ProUITableColumnResizingFactorSet("D", "T", "c1", 1), 0);
    ASSERT_EQ(insertRows(nullptr, {"r0", "r1"}), 0);
    ASSERT_EQ(ProUITableCellLabelSet("D", "T", "r0", "c0", L"mat"), 0);
    EXPECT_EQ(ProUITableCellLabelSet("D", "T", "r9", "c0", L"x"), PRO_TK_E_NOT_FOUND);

    wchar_t* text = nullptr;
    ASSERT_EQ(ProUITableCellLabelGet("D", "T", "r0", "c0", &text), 0);
    EXPECT_STREQ(text, L"mat");
    EXPECT_EQ(ProWstringFree(text), 0);
    ASSERT_EQ(ProUITableCellLabelGet("D", "T", "r1", "c1", &text), 0);
    // A cell only gets text once it is set; an unset one still reads back as an empty string that
    // must be freed.
    EXPECT_STREQ(text, L"") << "a cell never set reads empty";
    EXPECT_EQ(ProWstringFree(text), 0);

    ASSERT_EQ(ProUITableInputpanelAdd("D", "T", "InputTemplate"), 0);
    ASSERT_EQ(ProUITableLayoutAdd("D", "T", "LayoutTemplate"), 0);
    // Copies the template into cell r0/c1 under the new name Name, which then works as an ordinary
    // inputpanel.
    ASSERT_EQ(ProUITableCellComponentCopy("D", "T", "r0", "c1", "D", "InputTemplate", "Name"), 0);
    ASSERT_EQ(ProUIInputpanelWidestringSet("D", "Name", L"Generic"), 0);
    ASSERT_EQ(ProUITableCellComponentCopy("D", "T", "r1", "c1", "D", "LayoutTemplate", "Color"), 0);
    const ProUIGridopts place = at(0, 0);
    ASSERT_EQ(ProUILayoutLabelAdd("D", "Color", "label_r", &place), 0) << "a copied layout takes children";
    ASSERT_EQ(ProUILabelTextSet("D", "label_r", L"r"), 0);
    // The new name is already taken, so the copy is refused even into a different cell.
    EXPECT_EQ(ProUITableCellComponentCopy("D", "T", "r0", "c0", "D", "InputTemplate", "Name"),
              PRO_TK_E_ALREADY_EXISTS);
    EXPECT_EQ(ProUITableCellComponentCopy("D", "T", "r0", "c0", "D", "Nothing", "Other"), PRO_TK_E_NOT_FOUND);
    // label_r exists but is not a table template, so it counts as not found.
    EXPECT_EQ(ProUITableCellComponentCopy("D", "T", "r0", "c0", "D", "label_r", "Other"), PRO_TK_E_NOT_FOUND)
        << "only a template is copied";

    // Each row lists its cells' texts with the cell's component in angle brackets; c1 shows its
    // resizing factor as x1, and templates are listed apart from cell components.
    EXPECT_EQ(ui::dump("D"),
              "Dialog D title=\"\" size=0x0 at=0,0\n"
              "  Layout L [0,0]\n"
              "    Table T [0,0] columns=[c0 \"Id\", c1 \"\" x1]\n"
              "      row r0: \"mat\" | \"\" <Name>\n"
              "      row r1: \"\" | \"\" <Color>\n"
              "      Inputpanel InputTemplate template text=\"\"\n"
              "      Layout LayoutTemplate template\n"
              "      Inputpanel Name in r0/c1 text=\"Generic\"\n"
              "      Layout Color in r1/c1\n"
              "        Label label_r [0,0] text=\"r\"\n");

    // Deleting a row takes its cell components (and theirs) along.
    const char* gone[] = {"r1"};
    // Deleting r1 removes its cell component Color together with Color's child label_r, while Name
    // in r0 stays.
    ASSERT_EQ(ProUITableRowsDelete("D", "T", 1, gone), 0);
    EXPECT_FALSE(ui::component("D", "Color"));
    EXPECT_FALSE(ui::component("D", "label_r"));
    EXPECT_TRUE(ui::component("D", "Name"));
    // Removing the table takes everything in it.
    ASSERT_EQ(ProUILayoutTableRemove("D", "L", "T"), 0);
    EXPECT_EQ(ui::dump("D"), "Dialog D title=\"\" size=0x0 at=0,0\n  Layout L [0,0]\n");
    // No live allocations remain once the table is gone.
    EXPECT_EQ(ui::allocations().live, 0u);
}

TEST_F(DialogTable, ActivatedCellsComeBackAsRowAndColumnPairsInTheUsersOrder)
{
    Recorder recorder;
    const char* columns[] = {"c0", "c1"};
    ASSERT_EQ(ProUITableColumnsInsert("D", "T", nullptr, 2, columns), 0);
    ASSERT_EQ(insertRows(nullptr, {"r0", "r1"}), 0);
    ASSERT_EQ(ProUITableActivateActionSet("D", "T", Recorder::action, &recorder), 0);

    // Cells are given as row and column pairs; a single activation covers both.
    EXPECT_EQ(ui::perform("D", ui::activateCells("T", {{"r1", "c0"}, {"r0", "c1"}})), ui::Outcome::Done);
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"D/T"}) << "one action for the whole selection";
    int count = 0;
    char** names = nullptr;
    ASSERT_EQ(ProUITableSelectednamesGet("D", "T", &count, &names), 0);
    ASSERT_EQ(count, 4);
    // The pairs come back flattened row then column, in activation order, not table order.
    EXPECT_EQ(std::vector<std::string>(names, names + count),
              (std::vector<std::string>{"r1", "c0", "r0", "c1"}));
    EXPECT_EQ(ProStringarrayFree(names, count), 0);

    // An unknown row or an empty selection is Invalid and does not run the action, so the call
    // count stays at 1.
    EXPECT_EQ(ui::perform("D", ui::activateCells("T", {{"r5", "c0"}})), ui::Outcome::Invalid);
    EXPECT_EQ(ui::perform("D", ui::activateCells("T", {})), ui::Outcome::Invalid);
    EXPECT_EQ(recorder.calls.size(), 1u);
}
