/*
 * Checks the dialog model the host keeps behind the toolkit calls: the component tree, each
 * component's stored state, the status a failing call returns, and the strings handed out for
 * freeing. Most tests start from build(). It creates dialog "D" with a hidden, unmapped layout "L"
 * holding one component of each kind, plus a label, an option menu and a separator placed on the
 * dialog itself. ui::dump, ui::component and ui::allocations read that state back without going
 * through the toolkit calls.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "protk/ProUICheckbutton.h"
#include "protk/ProUIDialog.h"
#include "protk/ProUIDrawingarea.h"
#include "protk/ProUIInputpanel.h"
#include "protk/ProUILabel.h"
#include "protk/ProUILayout.h"
#include "protk/ProUIOptionmenu.h"
#include "protk/ProUIPushbutton.h"
#include "protk/ProUISlider.h"
#include "protk/ProUISpinbox.h"
#include "protk/ProUITable.h"
#include "tests/platform/toolkit/DialogFixture.h"

using namespace dialog_test;
namespace ui = protk::ui;

namespace {

// DialogModel adds no state to DialogTest, so each test calls build() on a freshly reset host.
class DialogModel : public DialogTest {
protected:
    // "D" with a layout "L" holding one component of each kind.
    void build()
    {
        // Unlike at(0, 0), this place changes several of the fourteen fields, so the grid test can
        // tell a stored grid from the default one.
        const ProUIGridopts first{0, 0, 1, 1, 1, 0, 1, 1, 1, 0, 5, -1, 5, -1};
        ASSERT_EQ(ProUIDialogCreate("D", nullptr), 0);
        // Position 0,0 and size 200x50, which the dump reports as "size=200x50 at=0,0".
        ASSERT_EQ(ProUIDialogReconfigure("D", 0, 0, 200, 50), 0);
        ASSERT_EQ(ProUIDialogStartlocationSet("D", PRO_UI_START_CENTER), 0);
        ASSERT_EQ(ProUIDialogTitleSet("D", L"Settings"), 0);
        ASSERT_EQ(ProUIDialogLabelAdd("D", "Caption", &first), 0);
        ASSERT_EQ(ProUILabelTextSet("D", "Caption", L"Device:"), 0);
        const ProUIGridopts second = at(1, 0);
        ASSERT_EQ(ProUIDialogLayoutAdd("D", "L", &second), 0);
        // The dump shows L as "unmapped" from this call and "hidden" from the ProUILayoutHide at
        // the end of build. The components inside keep their own visibility flags.
        ASSERT_EQ(ProUILayoutMappedUnset("D", "L"), 0);
        ProUIGridopts place = at(0, 0);
        ASSERT_EQ(ProUILayoutCheckbuttonAdd("D", "L", "Check", &place), 0);
        ASSERT_EQ(ProUICheckbuttonSet("D", "Check"), 0);
        ASSERT_EQ(ProUICheckbuttonDisable("D", "Check"), 0);
        place = at(0, 1);
        ASSERT_EQ(ProUILayoutInputpanelAdd("D", "L", "Input", &place), 0);
        ASSERT_EQ(ProUIInputpanelWidestringSet("D", "Input", L"C:\\file.png"), 0);
        ASSERT_EQ(ProUIInputpanelMaxlenSet("D", "Input", 260), 0);
        place = at(1, 0);
        ASSERT_EQ(ProUILayoutSliderAdd("D", "L", "Slider", &place), 0);
        ASSERT_EQ(ProUISliderMinintegerSet("D", "Slider", 0), 0);
        ASSERT_EQ(ProUISliderMaxintegerSet("D", "Slider", 20000), 0);
        ASSERT_EQ(ProUISliderIntegerSet("D", "Slider", 10), 0);
        ASSERT_EQ(ProUISliderEnableTracking("D", "Slider"), 0);
        place = at(1, 1);
        ASSERT_EQ(ProUILayoutSpinboxAdd("D", "L", "Epsilon", &place), 0);
        // The format decides how the value is shown: 0.001 prints as "0.0010" in the dump.
        ASSERT_EQ(ProUISpinboxDoubleformatSet("D", "Epsilon", "%1.4f"), 0);
        ASSERT_EQ(ProUISpinboxInputtypeSet("D", "Epsilon", PRO_UI_INPUT_DOUBLE), 0);
        ASSERT_EQ(ProUISpinboxMindoubleSet("D", "Epsilon", 0.0), 0);
        ASSERT_EQ(ProUISpinboxMaxdoubleSet("D", "Epsilon", 2.0), 0);
        ASSERT_EQ(ProUISpinboxDoubleSet("D", "Epsilon", 0.001), 0);
        ASSERT_EQ(ProUISpinboxDoubleincrementSet("D", "Epsilon", 0.01), 0);
        ASSERT_EQ(ProUISpinboxFastdoubleincrementSet("D", "Epsilon", 0.1), 0);
        place = at(2, 0);
        ASSERT_EQ(ProUILayoutSpinboxAdd("D", "L", "Bounces", &place), 0);
        ASSERT_EQ(ProUISpinboxMinintegerSet("D", "Bounces", 1), 0);
        ASSERT_EQ(ProUISpinboxMaxintegerSet("D", "Bounces", 64), 0);
        ASSERT_EQ(ProUISpinboxIntegerSet("D", "Bounces", 8), 0);
        place = at(2, 1);
        ASSERT_EQ(ProUILayoutPushbuttonAdd("D", "L", "Button", &place), 0);
        ASSERT_EQ(ProUIPushbuttonTextSet("D", "Button", L"\u2026"), 0);
        const ProUIGridopts third = at(2, 0);
        // Menu sits on the dialog at (2, 0), the same cell numbers Bounces has inside L. Cells are
        // per parent, so this add still succeeds.
        ASSERT_EQ(ProUIDialogOptionmenuAdd("D", "Menu", &third), 0);
        const char* names[] = {"low", "high"};
        const wchar_t* labels[] = {L"Low", L"High"};
        ASSERT_EQ(ProUIOptionmenuNamesSet("D", "Menu", 2, names), 0);
        ASSERT_EQ(ProUIOptionmenuLabelsSet("D", "Menu", 2, labels), 0);
        const ProUIGridopts fourth = at(3, 0);
        ASSERT_EQ(ProUIDialogSeparatorAdd("D", "Line", &fourth), 0);
        ASSERT_EQ(ProUILayoutHide("D", "L"), 0);
    }
};

}  // namespace

// The dump indents each tree level by two spaces and gives each component's kind, name and
// [row,col], followed only by the properties it holds. Menu shows its first option selected,
// though no selection call was made. An unknown dialog dumps as an empty string.
TEST_F(DialogModel, DumpShowsTheTreeWithWhatEachComponentShows)
{
    build();
    EXPECT_EQ(ui::dump("D"),
              "Dialog D title=\"Settings\" size=200x50 at=0,0 start=5\n"
              "  Label Caption [0,0] text=\"Device:\"\n"
              "  Layout L [1,0] unmapped hidden\n"
              "    Checkbutton Check [0,0] set disabled\n"
              "    Inputpanel Input [0,1] text=\"C:\\\\file.png\" maxlen=260\n"
              "    Slider Slider [1,0] value=10 range=0..20000 tracking\n"
              "    Spinbox Epsilon [1,1] value=0.0010 range=0..2 format=\"%1.4f\" step=0.01 fast=0.1\n"
              "    Spinbox Bounces [2,0] value=8 range=1..64\n"
              "    Pushbutton Button [2,1] text=\"\xE2\x80\xA6\"\n"
              "  Optionmenu Menu [2,0] options=[low \"Low\", high \"High\"] selected=[low]\n"
              "  Separator Line [3,0]\n");
    EXPECT_EQ(ui::dump("nothing"), "");
}

// visible is a component's own flag; shown also needs every ancestor visible. Check stays visible
// but is not shown until L is shown. children keeps the order in which components were added. The
// dialog itself is a component of kind "Dialog" under its own name.
TEST_F(DialogModel, ComponentsKeepParentGridAndEffectiveVisibility)
{
    build();
    const auto label = ui::component("D", "Caption");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->kind, "Label");
    EXPECT_EQ(label->parent, "D");
    EXPECT_EQ(label->grid, (std::array<int, 14>{0, 0, 1, 1, 1, 0, 1, 1, 1, 0, 5, -1, 5, -1}));
    const auto check = ui::component("D", "Check");
    ASSERT_TRUE(check);
    EXPECT_EQ(check->parent, "L");
    EXPECT_TRUE(check->visible);
    EXPECT_FALSE(check->shown) << "its layout is hidden";
    ASSERT_EQ(ProUILayoutShow("D", "L"), 0);
    EXPECT_TRUE(ui::component("D", "Check")->shown);
    EXPECT_EQ(ui::component("D", "L")->children,
              (std::vector<std::string>{"Check", "Input", "Slider", "Epsilon", "Bounces", "Button"}));
    EXPECT_EQ(ui::component("D", "D")->kind, "Dialog");
    EXPECT_FALSE(ui::component("D", "Nothing"));
}

// Every call in the table runs while the array is initialised, in order, so only the last entry
// fills value. Each row pairs a call with the status that names its fault. Examples: a name
// already taken anywhere in the dialog, including by the dialog itself, or text one character over
// the panel's maximum of 260.
TEST_F(DialogModel, CallsFailWithTheStatusOfWhatIsWrong)
{
    build();
    const ProUIGridopts place = at(0, 0);
    int value = 0;
    const struct {
        const char* what;
        int status;
        int expected;
    } cases[] = {
        {"unknown dialog", ProUILabelTextSet("X", "Caption", L"t"), PRO_TK_E_NOT_FOUND},
        {"unknown component", ProUILabelTextSet("D", "X", L"t"), PRO_TK_E_NOT_FOUND},
        {"other kind", ProUILabelTextSet("D", "Button", L"t"), PRO_TK_INVALID_TYPE},
        {"null name", ProUILabelTextSet("D", nullptr, L"t"), PRO_TK_BAD_INPUTS},
        {"null text", ProUILabelTextSet("D", "Caption", nullptr), PRO_TK_BAD_INPUTS},
        {"null output", ProUISliderIntegerGet("D", "Slider", nullptr), PRO_TK_BAD_INPUTS},
        {"null grid", ProUIDialogLabelAdd("D", "New", nullptr), PRO_TK_BAD_INPUTS},
        {"taken name", ProUILayoutLabelAdd("D", "L", "Caption", &place), PRO_TK_E_ALREADY_EXISTS},
        {"dialog's own name", ProUIDialogLabelAdd("D", "D", &place), PRO_TK_E_ALREADY_EXISTS},
        {"parent not a layout", ProUILayoutLabelAdd("D", "Menu", "New", &place), PRO_TK_INVALID_TYPE},
        {"dialog twice", ProUIDialogCreate("D", nullptr), PRO_TK_E_ALREADY_EXISTS},
        {"resource file", ProUIDialogCreate("E", "e.res"), PRO_TK_CANT_OPEN},
        {"not an option",
         ProUIOptionmenuSelectednamesSet("D", "Menu", 1, std::vector<const char*>{"mid"}.data()),
         PRO_TK_E_NOT_FOUND},
        {"input type", ProUIInputpanelInputtypeSet("D", "Input", 4), PRO_TK_BAD_INPUTS},
        {"too long", ProUIInputpanelWidestringSet("D", "Input", std::wstring(261, L'x').c_str()),
         PRO_TK_TEXT_TOO_LONG},
        {"not a colour", ProUIDrawingareaFgcolorSet("D", "Caption", 3), PRO_TK_INVALID_TYPE},
        {"exit outside the loop", ProUIDialogExit("D", 0), PRO_TK_BAD_CONTEXT},
        {"read back", ProUISliderIntegerGet("D", "Slider", &value), PRO_TK_NO_ERROR},
    };
    for (const auto& c : cases) EXPECT_EQ(c.status, c.expected) << c.what;
    EXPECT_EQ(value, 10);
    // A dialog whose resource file cannot be opened is not created.
    EXPECT_FALSE(ui::exists("E"));
    EXPECT_EQ(ProUIDialogDestroy("D"), 0);
    EXPECT_FALSE(ui::exists("D"));
    // A second destroy finds no dialog of that name.
    EXPECT_EQ(ProUIDialogDestroy("D"), PRO_TK_E_NOT_FOUND);
}

// Values set from code run no action, while the same changes made as user steps run one each,
// recording "dialog/component"; the dialog's action list then includes "close". Check was disabled
// by build, so its toggle has to be forced.
TEST_F(DialogModel, SettingFromCodeNeverRunsAnAction)
{
    build();
    ASSERT_EQ(ProUILayoutShow("D", "L"), 0);
    Recorder recorder;
    ASSERT_EQ(ProUICheckbuttonActivateActionSet("D", "Check", Recorder::action, &recorder), 0);
    ASSERT_EQ(ProUIInputpanelFocusoutActionSet("D", "Input", Recorder::action, &recorder), 0);
    ASSERT_EQ(ProUIInputpanelActivateActionSet("D", "Input", Recorder::action, &recorder), 0);
    ASSERT_EQ(ProUISliderUpdateActionSet("D", "Slider", Recorder::action, &recorder), 0);
    ASSERT_EQ(ProUISpinboxUpdateActionSet("D", "Bounces", Recorder::action, &recorder), 0);
    ASSERT_EQ(ProUIOptionmenuSelectActionSet("D", "Menu", Recorder::action, &recorder), 0);
    ASSERT_EQ(ProUIDialogCloseActionSet("D", Recorder::action, &recorder), 0);

    ASSERT_EQ(ProUICheckbuttonSet("D", "Check"), 0);
    ASSERT_EQ(ProUIInputpanelWidestringSet("D", "Input", L"typed"), 0);
    ASSERT_EQ(ProUISliderIntegerSet("D", "Slider", 5), 0);
    ASSERT_EQ(ProUISpinboxIntegerSet("D", "Bounces", 25), 0);
    const char* high[] = {"high"};
    ASSERT_EQ(ProUIOptionmenuSelectednamesSet("D", "Menu", 1, high), 0);
    EXPECT_TRUE(recorder.calls.empty());

    EXPECT_EQ(ui::perform("D", ui::forced(ui::toggle("Check"))), ui::Outcome::Done);
    EXPECT_EQ(ui::perform("D", ui::choose("Menu", "low")), ui::Outcome::Done);
    EXPECT_EQ(ui::perform("D", ui::close()), ui::Outcome::Done);
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"D/Check", "D/Menu", "D/D"}));
    EXPECT_THAT(ui::component("D", "D")->actions, ::testing::Contains("close"));
}

// Each text is set from code and read through both typed getters. The double getter accepts
// surrounding spaces, a sign and an exponent, but not empty text, trailing characters or "nan".
// The integer getter also rejects fractions, exponents and values past the int range such as
// 2147483648. A failed get leaves its output at -1.
TEST_F(DialogModel, InputPanelsReadTheirTextAsTheTypedGettersAsk)
{
    build();
    const struct {
        const wchar_t* text;
        int doubleStatus;
        double number;
        int integerStatus;
        int integer;
    } cases[] = {
        {L"1.5", 0, 1.5, PRO_TK_BAD_INPUTS, 0},
        {L" -42 ", 0, -42.0, 0, -42},
        {L"+7", 0, 7.0, 0, 7},
        {L"1e3", 0, 1000.0, PRO_TK_BAD_INPUTS, 0},
        {L"", PRO_TK_BAD_INPUTS, 0, PRO_TK_BAD_INPUTS, 0},
        {L"abc", PRO_TK_BAD_INPUTS, 0, PRO_TK_BAD_INPUTS, 0},
        {L"1.5x", PRO_TK_BAD_INPUTS, 0, PRO_TK_BAD_INPUTS, 0},
        {L"nan", PRO_TK_BAD_INPUTS, 0, PRO_TK_BAD_INPUTS, 0},
        {L"2147483648", 0, 2147483648.0, PRO_TK_BAD_INPUTS, 0},
        {L"\u0661", PRO_TK_BAD_INPUTS, 0, PRO_TK_BAD_INPUTS, 0},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(ProUIInputpanelWidestringSet("D", "Input", c.text), 0);
        double number = -1.0;
        int integer = -1;
        EXPECT_EQ(ProUIInputpanelDoubleGet("D", "Input", &number), c.doubleStatus) << c.text;
        EXPECT_EQ(ProUIInputpanelIntegerGet("D", "Input", &integer), c.integerStatus) << c.text;
        EXPECT_EQ(number, c.doubleStatus == 0 ? c.number : -1.0) << "a failed get writes nothing: " << c.text;
        EXPECT_EQ(integer, c.integerStatus == 0 ? c.integer : -1) << c.text;
    }
    // Numbers set from code are written as text that parses back to the identical double, down to
    // 1/3 and 1e300.
    for (const double value : {0.1, 1.0 / 3.0, -2.5e-7, 1e300}) {
        ASSERT_EQ(ProUIInputpanelDoubleSet("D", "Input", value), 0);
        double read = 0.0;
        ASSERT_EQ(ProUIInputpanelDoubleGet("D", "Input", &read), 0);
        EXPECT_EQ(read, value) << "the text shown reads back exactly";
    }
    // IntegerSet stores plain decimal text. WidestringGet then hands out a string that counts as
    // one live allocation until ProWstringFree releases it.
    ASSERT_EQ(ProUIInputpanelIntegerSet("D", "Input", -17), 0);
    EXPECT_EQ(ui::component("D", "Input")->text, L"-17");
    wchar_t* text = nullptr;
    ASSERT_EQ(ProUIInputpanelWidestringGet("D", "Input", &text), 0);
    EXPECT_STREQ(text, L"-17");
    EXPECT_EQ(ui::allocations().live, 1u);
    EXPECT_EQ(ProWstringFree(text), 0);
    EXPECT_EQ(ui::allocations().live, 0u);
}

// Worked count: the first SelectednamesGet and the ValueGet each hand out one allocation, and both
// are freed. The later get with nothing selected returns count 0 and a null array, which is not
// counted, so handedOut and freed are both 2.
TEST_F(DialogModel, OptionMenusSelectTheirFirstOptionAndHandOutSelectionsToFree)
{
    build();
    int count = -1;
    char** names = nullptr;
    ASSERT_EQ(ProUIOptionmenuSelectednamesGet("D", "Menu", &count, &names), 0);
    ASSERT_EQ(count, 1);
    EXPECT_STREQ(names[0], "low");
    EXPECT_EQ(ProStringarrayFree(names, count), 0);

    const char* high[] = {"high"};
    ASSERT_EQ(ProUIOptionmenuSelectednamesSet("D", "Menu", 1, high), 0);
    wchar_t* value = nullptr;
    ASSERT_EQ(ProUIOptionmenuValueGet("D", "Menu", &value), 0);
    EXPECT_STREQ(value, L"High") << "the value is the selected option's label";
    EXPECT_EQ(ProWstringFree(value), 0);

    // Names that drop the selected option leave the first selected; none
    // leave nothing selected.
    const char* renamed[] = {"a", "b"};
    ASSERT_EQ(ProUIOptionmenuNamesSet("D", "Menu", 2, renamed), 0);
    EXPECT_EQ(ui::component("D", "Menu")->selected, std::vector<std::string>{"a"});
    ASSERT_EQ(ProUIOptionmenuNamesSet("D", "Menu", 0, nullptr), 0);
    ASSERT_EQ(ProUIOptionmenuSelectednamesGet("D", "Menu", &count, &names), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(names, nullptr);
    EXPECT_EQ(ProStringarrayFree(names, count), 0);
    // With nothing selected there is no value to hand out.
    EXPECT_EQ(ProUIOptionmenuValueGet("D", "Menu", &value), PRO_TK_E_NOT_FOUND);

    const ui::Allocations counts = ui::allocations();
    EXPECT_EQ(counts.handedOut, 2u);
    EXPECT_EQ(counts.freed, 2u);
    EXPECT_EQ(counts.live, 0u);
    EXPECT_EQ(counts.badFrees, 0u);
}

// Each bad free returns PRO_TK_BAD_INPUTS, frees nothing and adds to badFrees. The four cases are
// a count one too high, an array the host never handed out, a wide string it never handed out, and
// a handed-out wide string passed as an array. Both real allocations stay live (2) until freed
// correctly, ending with 4 bad frees.
TEST_F(DialogModel, HostAllocationsRefuseStrayRepeatedAndMiscountedFrees)
{
    build();
    int count = 0;
    char** names = nullptr;
    ASSERT_EQ(ProUIOptionmenuSelectednamesGet("D", "Menu", &count, &names), 0);
    wchar_t* value = nullptr;
    ASSERT_EQ(ProUIOptionmenuValueGet("D", "Menu", &value), 0);
    char* stray[] = {nullptr};
    wchar_t strayText[] = L"x";

    EXPECT_EQ(ProStringarrayFree(names, count + 1), PRO_TK_BAD_INPUTS) << "a wrong count frees nothing";
    EXPECT_EQ(ProStringarrayFree(stray, 1), PRO_TK_BAD_INPUTS);
    EXPECT_EQ(ProWstringFree(strayText), PRO_TK_BAD_INPUTS);
    EXPECT_EQ(ProStringarrayFree(reinterpret_cast<char**>(value), 1), PRO_TK_BAD_INPUTS)
        << "a text is no array";
    EXPECT_EQ(ui::allocations().live, 2u);
    EXPECT_EQ(ProStringarrayFree(names, count), 0);
    EXPECT_EQ(ProWstringFree(value), 0);

    const ui::Allocations counts = ui::allocations();
    EXPECT_EQ(counts.handedOut, 2u);
    EXPECT_EQ(counts.freed, 2u);
    EXPECT_EQ(counts.live, 0u);
    EXPECT_EQ(counts.badFrees, 4u);
}

// Destroy removes the dialog and every component in it, so calls naming them fail as not found and
// the name can be reused. The new dialog dumps with an empty title, size 0x0 and no start field,
// which build's dump showed only after StartlocationSet.
TEST_F(DialogModel, DestroyingTheDialogRemovesItsComponentsAndFreesTheName)
{
    build();
    ASSERT_EQ(ProUIDialogDestroy("D"), 0);
    EXPECT_TRUE(ui::dialogs().empty());
    EXPECT_EQ(ProUILabelTextSet("D", "Caption", L"t"), PRO_TK_E_NOT_FOUND);
    ASSERT_EQ(ProUIDialogCreate("D", nullptr), 0);
    EXPECT_EQ(ui::dump("D"), "Dialog D title=\"\" size=0x0 at=0,0\n");
}
