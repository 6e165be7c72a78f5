/*
 * Tests RenderDialog through ProbeDialog, a subclass whose layout builder adds nothing, whose
 * protected members are made public and whose file handler records what it receives. Tests read
 * the host's call log to check which toolkit calls each operation makes, in order, and read back
 * the components the host holds to check their grid records, parents and values. Modal loops run
 * on operations queued per dialog name with ui::queue, and a close action ends them. Injected host
 * failures show which errors reach the caller as CreoException and which the actions and the
 * destructor only log, read through errors().
 */
#include <array>
#include <cwchar>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "UiTestSupport.h"
#include "protk/ProUIDialog.h"
#include "protk/ProUIOptionmenu.h"
#include "vlr_creo/CreoException.h"
#include "vlr_creo/Plugin.h"
#include "vlr_creo/Ui/HostAction.h"
#include "vlr_creo/Ui/RenderDialog.h"
#include "vlr_creo/Ui/RenderSettingsDialog.h"

namespace {

using test_support::toolkitCallNames;
using ui_test::hostComponent;
using vlr_creo::CreoException;
using vlr_creo::Ui::RenderDialog;
namespace ui = protk::ui;

using Grid = std::array<int, 14>;

// A dialog with nothing built, its grid operations open to the tests, and
// its handlers recorded.
class ProbeDialog : public RenderDialog {
public:
    // Every test that makes a ProbeDialog without a name uses "ProbeDialog", the name that
    // hostComponent and the ui lookups use. A second live dialog with that name fails
    // construction, as FailedConstructionLeavesNoDialogBehind shows.
    explicit ProbeDialog(const char* name = "ProbeDialog") : RenderDialog(name, 300, 200, L"Probe") {}

    using RenderDialog::addCheckButton;
    using RenderDialog::addInput;
    using RenderDialog::addInputWithButton;
    using RenderDialog::addLabel;
    using RenderDialog::addLayout;
    using RenderDialog::addLayoutLabel;
    using RenderDialog::addOptionMenu;
    using RenderDialog::addSeparator;
    using RenderDialog::addSlider;
    using RenderDialog::addSpinBox;
    using RenderDialog::runModal;
    using RenderDialog::selectedOption;
    using RenderDialog::selectOption;
    using RenderDialog::setCloseAction;
    using RenderDialog::setLabelVisible;
    using RenderDialog::setLayoutVisible;
    using RenderDialog::setSelectFileAction;

    // Button name and path of each onFileSelected call, in call order; tests clear it between
    // cases.
    std::vector<std::pair<std::string, std::wstring>> m_files;
    // Optional hook run after each recorded file; tests use it to throw from the handler or to
    // open a nested dialog inside the action.
    std::function<void()> m_whenFileSelected;

protected:
    // Returns 0 after adding nothing, so the dialog holds only what each test adds.
    int buildLayout() override { return 0; }
    void onComponentUpdated(std::string) override {}
    // The file is recorded before the hook runs, so a hook that throws still leaves its file in
    // m_files.
    void onFileSelected(std::string buttonName, std::wstring path) override
    {
        m_files.emplace_back(std::move(buttonName), std::move(path));
        if (m_whenFileSelected) m_whenFileSelected();
    }
};

class RenderDialogTest : public ui_test::UiTest {};

// Construction makes exactly create, reconfigure and title-set, in that order, giving a dialog at
// the origin sized 300 by 200 as passed to RenderDialog. Leaving the inner scope runs the
// destructor, which must remove the host dialog.
TEST_F(RenderDialogTest, ConstructorCreatesSizesAndTitlesTheDialogAndTheDestructorDestroysIt)
{
    {
        ProbeDialog dialog;
        EXPECT_EQ(toolkitCallNames(), (std::vector<std::string>{"ProUIDialogCreate", "ProUIDialogReconfigure",
                                                                "ProUIDialogTitleSet"}));
        const ui::Component shown = hostComponent("ProbeDialog", "ProbeDialog");
        EXPECT_EQ(shown.kind, "Dialog");
        EXPECT_EQ(shown.text, L"Probe");
        EXPECT_EQ((std::array<int, 4>{shown.x, shown.y, shown.width, shown.height}),
                  (std::array<int, 4>{0, 0, 300, 200}));
    }
    EXPECT_FALSE(ui::exists("ProbeDialog"));
}

// Each grid operation: the host calls it makes, in order, and the grid
// record and parent of every component it adds, with its first values.
TEST_F(RenderDialogTest, GridOperationsMakeTheirCallsWithTheirGridRecords)
{
    // Where a case expects a component: its host parent and its full 14-entry grid record.
    struct Placed {
        std::string name;
        std::string parent;
        Grid grid;
    };
    // calls is the exact ordered list made after the Base layout's calls are cleared. placed may
    // be empty when an earlier case already checked the same grids, and checkValues may be null.
    struct Case {
        const char* what;
        std::function<void(ProbeDialog&)> operation;
        std::vector<std::string> calls;
        std::vector<Placed> placed;
        std::function<void()> checkValues;
    };
    // Two names and two labels, passed with a count of 2 to both option-menu cases; the lambdas
    // that use them capture by reference.
    const char* const menuNames[] = {"first", "second"};
    const wchar_t* const menuLabels[] = {L"First", L"Second"};
    const auto get = [](const char* name) {
        return hostComponent("ProbeDialog", name);
    };

    // The first two grid entries repeat the two leading position arguments. A component inside a
    // layout the operation itself creates starts from 0, 0 instead. The label that follows a check
    // button sits one past it in the second entry, so 0 becomes 1 in a new layout and 3 becomes 4
    // in Base. The separator, given one position, gets 0 as the second entry.
    const Case cases[] = {
        {"label",
         [](ProbeDialog& d) { d.addLabel(2, 1, "Label", L"Text"); },
         {"ProUIDialogLabelAdd", "ProUILabelTextSet"},
         {{"Label", "ProbeDialog", {2, 1, 1, 1, 1, 0, 1, 1, 1, 0, 5, -1, 5, -1}}},
         [&] {
             EXPECT_EQ(get("Label").text, L"Text");
         }},
        {"layout",
         [](ProbeDialog& d) { d.addLayout(3, 2, "Layout"); },
         {"ProUIDialogLayoutAdd", "ProUILayoutMappedUnset"},
         {{"Layout", "ProbeDialog", {3, 2, 1, 1, 1, 0, 1, 1, 1, 1, 0, -1, 0, -1}}},
         [&] {
             EXPECT_FALSE(get("Layout").mapped);
         }},
        {"check button in a new layout, set and disabled",
         [](ProbeDialog& d) {
             // With all three flags true the operation creates CheckLayout under the dialog,
             // unmaps it and puts the check button and its label inside it, then sets and disables
             // the button.
             d.addCheckButton(4, 1, "CheckLayout", "Check", "CheckLabel", L"Tick", true, true, true);
         },
         {"ProUIDialogLayoutAdd", "ProUILayoutMappedUnset", "ProUILayoutCheckbuttonAdd",
          "ProUICheckbuttonSet", "ProUICheckbuttonDisable", "ProUILayoutLabelAdd", "ProUILabelTextSet"},
         {{"CheckLayout", "ProbeDialog", {4, 1, 1, 1, 1, 0, 1, 1, 1, 1, 0, -1, 0, -1}},
          {"Check", "CheckLayout", {0, 0, 1, 1, 0, 0, 1, 1, 1, 1, 5, -1, 5, -1}},
          {"CheckLabel", "CheckLayout", {0, 1, 1, 1, 0, 0, 1, 1, 1, 1, 5, -1, 2, -1}}},
         [&] {
             EXPECT_TRUE(get("Check").checked);
             EXPECT_FALSE(get("Check").enabled);
             EXPECT_EQ(get("CheckLabel").text, L"Tick");
         }},
        {"check button in an existing layout, clear and enabled",
         [](ProbeDialog& d) {
             // With the flags false the check button and label go straight into the existing Base
             // layout: no layout calls, and no set or disable call.
             d.addCheckButton(2, 3, "Base", "Check", "CheckLabel", L"Tick", false, false, false);
         },
         {"ProUILayoutCheckbuttonAdd", "ProUILayoutLabelAdd", "ProUILabelTextSet"},
         {{"Check", "Base", {2, 3, 1, 1, 0, 0, 1, 1, 1, 1, 5, -1, 5, -1}},
          {"CheckLabel", "Base", {2, 4, 1, 1, 0, 0, 1, 1, 1, 1, 5, -1, 2, -1}}},
         [&] {
             EXPECT_FALSE(get("Check").checked);
             EXPECT_TRUE(get("Check").enabled);
         }},
        {"input with button, maximum length 260",
         [](ProbeDialog& d) {
             // A maximum length of 260 adds a ProUIInputpanelMaxlenSet call between the text and
             // the button.
             d.addInputWithButton(5, 0, "FileLayout", "Input", L"start", "Button", L"\u2026", 260);
         },
         {"ProUIDialogLayoutAdd", "ProUILayoutMappedUnset", "ProUILayoutInputpanelAdd",
          "ProUIInputpanelInputtypeSet", "ProUIInputpanelWidestringSet", "ProUIInputpanelMaxlenSet",
          "ProUILayoutPushbuttonAdd", "ProUIPushbuttonTextSet"},
         {{"FileLayout", "ProbeDialog", {5, 0, 1, 1, 1, 0, 1, 1, 1, 1, 0, -1, 0, -1}},
          {"Input", "FileLayout", {0, 0, 1, 1, 1, 0, 1, 1, 1, 1, 5, -1, 5, -1}},
          {"Button", "FileLayout", {0, 1, 1, 1, 1, 0, 1, 1, 1, 1, 5, -1, 0, 5}}},
         [&] {
             EXPECT_EQ(get("Input").inputType, PRO_UI_INPUT_WSTRING);
             EXPECT_EQ(get("Input").text, L"start");
             EXPECT_EQ(get("Input").maxLength, 260);
             EXPECT_EQ(get("Button").text, L"\u2026");
         }},
        {"input with button, maximum length 0 sets none",
         [](ProbeDialog& d) { d.addInputWithButton(5, 0, "FileLayout", "Input", L"", "Button", L"...", 0); },
         {"ProUIDialogLayoutAdd", "ProUILayoutMappedUnset", "ProUILayoutInputpanelAdd",
          "ProUIInputpanelInputtypeSet", "ProUIInputpanelWidestringSet", "ProUILayoutPushbuttonAdd",
          "ProUIPushbuttonTextSet"},
         {{"Input", "FileLayout", {0, 0, 1, 1, 1, 0, 1, 1, 1, 1, 5, -1, 5, -1}}},
         [&] {
             EXPECT_EQ(get("Input").maxLength, 0);
         }},
        {"disabled input",
         [](ProbeDialog& d) { d.addInput(6, 1, "InputLayout", "Input", L"/work", true); },
         {"ProUIDialogLayoutAdd", "ProUILayoutMappedUnset", "ProUILayoutInputpanelAdd",
          "ProUIInputpanelInputtypeSet", "ProUIInputpanelWidestringSet", "ProUIInputpanelDisable"},
         {{"InputLayout", "ProbeDialog", {6, 1, 1, 1, 1, 0, 1, 1, 1, 1, 0, -1, 0, -1}},
          {"Input", "InputLayout", {0, 0, 1, 1, 1, 0, 1, 1, 1, 1, 5, -1, 5, -1}}},
         [&] {
             EXPECT_EQ(get("Input").text, L"/work");
             EXPECT_FALSE(get("Input").enabled);
         }},
        {"enabled input",
         [](ProbeDialog& d) { d.addInput(6, 1, "InputLayout", "Input", L"", false); },
         {"ProUIDialogLayoutAdd", "ProUILayoutMappedUnset", "ProUILayoutInputpanelAdd",
          "ProUIInputpanelInputtypeSet", "ProUIInputpanelWidestringSet"},
         {},
         [&] {
             EXPECT_TRUE(get("Input").enabled);
         }},
        {"layout label attached at the top",
         [](ProbeDialog& d) { d.addLayoutLabel(1, 2, "Base", "Label", L"Bounces:", true); },
         {"ProUILayoutLabelAdd", "ProUILabelTextSet"},
         {{"Label", "Base", {1, 2, 1, 1, 1, 0, 1, 1, 1, 0, 5, -1, 5, -1}}},
         [&] {
             EXPECT_EQ(get("Label").text, L"Bounces:");
         }},
        {"layout label not attached at the top",
         [](ProbeDialog& d) { d.addLayoutLabel(1, 2, "Base", "Label", L"x", false); },
         {"ProUILayoutLabelAdd", "ProUILabelTextSet"},
         {{"Label", "Base", {1, 2, 1, 1, 0, 0, 1, 1, 1, 0, 5, -1, 5, -1}}},
         nullptr},
        {"slider",
         [](ProbeDialog& d) { d.addSlider(0, 1, 0, 20000, "Base", "Slider"); },
         {"ProUILayoutSliderAdd", "ProUISliderMinintegerSet", "ProUISliderMaxintegerSet"},
         {{"Slider", "Base", {0, 1, 1, 1, 1, 0, 1, 1, 1, 1, 5, -1, 5, -1}}},
         [&] {
             EXPECT_EQ(get("Slider").integerMin, 0);
             EXPECT_EQ(get("Slider").integerMax, 20000);
         }},
        {"spin box",
         [](ProbeDialog& d) { d.addSpinBox(1, 0, 1, 64, 8, "Base", "Spin", 5); },
         {"ProUILayoutSpinboxAdd", "ProUISpinboxMinintegerSet", "ProUISpinboxMaxintegerSet",
          "ProUISpinboxIntegerSet"},
         {{"Spin", "Base", {1, 0, 1, 1, 1, 0, 1, 1, 1, 1, 5, -1, 5, 5}}},
         [&] {
             EXPECT_EQ(get("Spin").integerMin, 1);
             EXPECT_EQ(get("Spin").integerMax, 64);
             EXPECT_EQ(get("Spin").integer, 8);
         }},
        {"disabled option menu",
         [&](ProbeDialog& d) { d.addOptionMenu(7, 0, "Menu", 2, menuNames, menuLabels, true); },
         {"ProUIDialogOptionmenuAdd", "ProUIOptionmenuNamesSet", "ProUIOptionmenuLabelsSet",
          "ProUIOptionmenuDisable"},
         {{"Menu", "ProbeDialog", {7, 0, 1, 1, 1, 0, 1, 1, 1, 1, 5, -1, 5, 5}}},
         [&] {
             EXPECT_EQ(get("Menu").names, (std::vector<std::string>{"first", "second"}));
             EXPECT_EQ(get("Menu").labels, (std::vector<std::wstring>{L"First", L"Second"}));
             EXPECT_FALSE(get("Menu").enabled);
         }},
        {"enabled option menu",
         [&](ProbeDialog& d) { d.addOptionMenu(7, 0, "Menu", 2, menuNames, menuLabels, false); },
         {"ProUIDialogOptionmenuAdd", "ProUIOptionmenuNamesSet", "ProUIOptionmenuLabelsSet"},
         {},
         [&] {
             EXPECT_TRUE(get("Menu").enabled);
         }},
        {"separator",
         [](ProbeDialog& d) { d.addSeparator(8, "Separator"); },
         {"ProUIDialogSeparatorAdd"},
         {{"Separator", "ProbeDialog", {8, 0, 1, 1, 1, 0, 1, 1, 1, 1, 5, -1, 0, -1}}},
         nullptr},
    };

    // Each case starts from reset host state and a fresh dialog whose Base layout at 9, 9 gives
    // the existing-layout cases a parent. Clearing the call log after that leaves only the
    // operation's own calls to compare.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        creo_host::reset();
        ProbeDialog dialog;
        dialog.addLayout(9, 9, "Base");
        creo_host::clearCallLog();

        c.operation(dialog);
        EXPECT_EQ(toolkitCallNames(), c.calls);
        for (const Placed& placed : c.placed) {
            // Components are looked up under the dialog name whatever layout holds them, so the
            // parent field is what checks the nesting.
            const ui::Component component = hostComponent("ProbeDialog", placed.name);
            EXPECT_EQ(component.parent, placed.parent) << placed.name;
            EXPECT_EQ(component.grid, placed.grid) << placed.name;
        }
        if (c.checkValues) c.checkValues();
    }
}

TEST_F(RenderDialogTest, VisibilityShowsAndHidesLabelsAndLayouts)
{
    ProbeDialog dialog;
    dialog.addLayout(0, 0, "Layout");
    dialog.addLayoutLabel(0, 0, "Layout", "Inner", L"inside", true);
    dialog.addLabel(1, 0, "Label", L"outside");

    // Hiding a layout shows on the layout's visible flag and, for the label inside it, as not
    // shown. A label placed on the dialog is hidden through its own visible flag.
    dialog.setLayoutVisible(false, "Layout");
    dialog.setLabelVisible(false, "Label");
    EXPECT_FALSE(hostComponent("ProbeDialog", "Layout").visible);
    EXPECT_FALSE(hostComponent("ProbeDialog", "Inner").shown);
    EXPECT_FALSE(hostComponent("ProbeDialog", "Label").visible);

    // Showing the layout again brings the inner label back through its layout alone, since the
    // label itself was never hidden.
    dialog.setLayoutVisible(true, "Layout");
    dialog.setLabelVisible(true, "Label");
    EXPECT_TRUE(hostComponent("ProbeDialog", "Inner").shown);
    EXPECT_TRUE(hostComponent("ProbeDialog", "Label").visible);
}

TEST_F(RenderDialogTest, SelectedOptionIsTheSelectedNameOrEmptyAndFreesTheHostArray)
{
    ProbeDialog dialog;
    const char* const names[] = {"low", "medium", "high"};
    const wchar_t* const labels[] = {L"Low", L"Medium", L"High"};
    dialog.addOptionMenu(0, 0, "Menu", 3, names, labels, false);
    // A count of 0 gives a menu with no options, so nothing can be selected in it.
    dialog.addOptionMenu(1, 0, "Empty", 0, names, labels, false);

    // An empty menu yields "" without receiving a host array.
    EXPECT_EQ(dialog.selectedOption("Empty"), "");
    EXPECT_EQ(dialog.selectedOption("Menu"), "low");  // the host's default: the first option

    // selectOption sets the host's selection to that one name.
    dialog.selectOption("Menu", "medium");
    EXPECT_EQ(hostComponent("ProbeDialog", "Menu").selected, std::vector<std::string>{"medium"});
    EXPECT_EQ(dialog.selectedOption("Menu"), "medium");
    // An unknown name throws CreoException and leaves the earlier selection in place.
    EXPECT_THROW(dialog.selectOption("Menu", "none"), CreoException);
    EXPECT_EQ(dialog.selectedOption("Menu"), "medium");
    // Three arrays, one for each selectedOption call on Menu so far: at the default, after the
    // selection and after the failed select. selectOption takes none.
    EXPECT_EQ(ui::allocations().handedOut, 3u);  // none for the empty menu

    // A failed free is logged; the name is still returned.
    creo_host::injectFailure("ProStringarrayFree", 1, PRO_TK_GENERAL_ERROR);
    EXPECT_EQ(dialog.selectedOption("Menu"), "medium");
    EXPECT_EQ(errors(), std::vector<std::string>{"Can't free a host string array: PRO_TK_GENERAL_ERROR"});
    // That array stays with the host; forget it so that the count closes.
    EXPECT_EQ(ui::allocations().live, 1u);
    creo_host::reset();
}

TEST_F(RenderDialogTest, CloseActionExitsTheModalLoopAndAFailedExitLeavesTheLoopRunning)
{
    ProbeDialog dialog;
    // setCloseAction attaches the close action that exits the loop when the queued close arrives;
    // pending at 0 shows the whole script was used.
    dialog.setCloseAction();
    ui::queue("ProbeDialog", {ui::close()});
    dialog.runModal();
    EXPECT_EQ(ui::pending("ProbeDialog"), 0u);

    // The first exit call fails and is logged as its error name. The loop keeps running, so the
    // second queued close is needed to end it.
    creo_host::injectFailure("ProUIDialogExit", 1, PRO_TK_GENERAL_ERROR);
    ui::queue("ProbeDialog", {ui::close(), ui::close()});
    dialog.runModal();
    EXPECT_EQ(errors(), std::vector<std::string>{"PRO_TK_GENERAL_ERROR"});
    EXPECT_EQ(ui::pending("ProbeDialog"), 0u);
}

TEST_F(RenderDialogTest, ActionsLogWhatTheyThrowAndAMissingObjectFailsTheInstanceAssertion)
{
    // The static actions receive a null object here. Instead of throwing out of the host callback,
    // each logs a record that contains the failed instance assertion.
    RenderDialog::closeAction("ProbeDialog", "ProbeDialog", nullptr);
    RenderDialog::selectFileAction("ProbeDialog", "Button", nullptr);
    const std::vector<std::string> logged = errors();
    ASSERT_EQ(logged.size(), 2u);
    for (const std::string& record : logged)
        EXPECT_NE(record.find("Assertion \"instance\" failed"), std::string::npos);

    // m_log is cleared so that only the three runHostAction records follow.
    m_log.clear();
    struct Thrower {};
    int object = 0;
    // runHostAction passes the object to the handler and logs whatever it throws: a
    // std::exception's message, "Unknown error" for any other type, and a CreoException's error
    // name.
    vlr_creo::Ui::runHostAction<int>(&object, [](int&) { throw std::runtime_error("handler failed"); });
    vlr_creo::Ui::runHostAction<int>(&object, [](int&) { throw Thrower{}; });
    vlr_creo::Ui::runHostAction<int>(&object, [](int&) { throw CreoException(PRO_TK_E_NOT_FOUND); });
    EXPECT_EQ(errors(), (std::vector<std::string>{"handler failed", "Unknown error", "PRO_TK_E_NOT_FOUND"}));
}

// The chooser's answer to whether the handler hears of a file: a cancel or
// an empty choice does nothing; the image filter lets only images through,
// whatever the case of their extension.
TEST_F(RenderDialogTest, SelectFileActionHandsAChosenImageToTheHandler)
{
    // Cancel and an empty answer call no handler. png, jpg, jpeg and bmp pass in either case, and
    // gif is refused.
    const struct {
        const wchar_t* answer;  // null: cancel
        bool handled;
    } cases[] = {
        {nullptr, false},
        {L"", false},
        {L"/pictures/tree.png", true},
        {L"/pictures/TREE.PNG", true},
        {L"/pictures/tree.jpg", true},
        {L"/pictures/tree.jpeg", true},
        {L"/pictures/tree.bmp", true},
        {L"/pictures/tree.gif", false},
    };
    ProbeDialog dialog;
    // An input and button as in the grid test, with the select-file action added on top.
    dialog.addInputWithButton(0, 0, "FileLayout", "Input", L"", "Button", L"\u2026", 260);
    dialog.setSelectFileAction("Button");
    for (const auto& c : cases) {
        // SCOPED_TRACE takes a narrow string, so each wide character is narrowed one by one; a
        // null answer is traced as cancel.
        SCOPED_TRACE(c.answer ? std::string(c.answer, c.answer + std::wcslen(c.answer)) : "cancel");
        dialog.m_files.clear();
        // The chooser's answer is queued before the press, because the press runs the action that
        // asks for it.
        Win32TestQueueOpenFileAnswer(c.answer);
        // Done for every answer: the action returns normally whether or not the handler is called.
        EXPECT_EQ(ui::perform("ProbeDialog", ui::press("Button")), ui::Outcome::Done);
        if (c.handled) {
            EXPECT_EQ(dialog.m_files,
                      (std::vector<std::pair<std::string, std::wstring>>{{"Button", c.answer}}));
        } else {
            EXPECT_TRUE(dialog.m_files.empty());
        }
    }

    // What the handler throws stays in the action.
    dialog.m_whenFileSelected = [] {
        throw std::runtime_error("can't use the file");
    };
    Win32TestQueueOpenFileAnswer(L"/pictures/tree.png");
    EXPECT_EQ(ui::perform("ProbeDialog", ui::press("Button")), ui::Outcome::Done);
    EXPECT_EQ(errors(), std::vector<std::string>{"can't use the file"});
}

TEST_F(RenderDialogTest, FailedDestroyIsLoggedNotThrown)
{
    {
        ProbeDialog dialog;
        // The failure is injected after construction, so it hits only the destructor's destroy
        // call, whose error is logged with the dialog name.
        creo_host::injectFailure("ProUIDialogDestroy", 1, PRO_TK_GENERAL_ERROR);
    }
    EXPECT_EQ(errors(), std::vector<std::string>{"Can't destroy dialog ProbeDialog: PRO_TK_GENERAL_ERROR"});
}

// A constructor that fails once the host dialog exists destroys it, so the
// dialog can be opened again; one that fails to create it leaves alone the
// dialog that holds the name.
TEST_F(RenderDialogTest, FailedConstructionLeavesNoDialogBehind)
{
    // A failure in either call after creation must throw and remove the half-built dialog.
    // Constructing again proves the name is free, and again's destructor frees it before the next
    // iteration.
    for (const char* function : {"ProUIDialogReconfigure", "ProUIDialogTitleSet"}) {
        SCOPED_TRACE(function);
        creo_host::injectFailure(function, 1, PRO_TK_GENERAL_ERROR);
        EXPECT_THROW(ProbeDialog(), CreoException);
        EXPECT_FALSE(ui::exists("ProbeDialog"));
        ProbeDialog again;
        EXPECT_TRUE(ui::exists("ProbeDialog"));
    }

    // holder keeps the name taken, so second's create fails with PRO_TK_E_ALREADY_EXISTS, and its
    // constructor must not destroy holder's dialog.
    ProbeDialog holder;
    try {
        ProbeDialog second;
        ADD_FAILURE() << "a second dialog of the same name was created";
    } catch (const CreoException& exception) {
        EXPECT_EQ(exception.error(), PRO_TK_E_ALREADY_EXISTS);
    }
    EXPECT_TRUE(ui::exists("ProbeDialog"));
}

TEST_F(RenderDialogTest, ScriptThatRunsOutWithoutAnExitEndsTheLoopWithAnError)
{
    ProbeDialog dialog;
    dialog.setCloseAction();
    try {
        // No operations are queued, so the scripted loop runs out without an exit and runModal
        // throws PRO_TK_E_DEADLOCK; the dialog is not left running.
        dialog.runModal();
        ADD_FAILURE() << "the loop ended without an exit";
    } catch (const CreoException& exception) {
        EXPECT_EQ(exception.error(), PRO_TK_E_DEADLOCK);
    }
    EXPECT_FALSE(hostComponent("ProbeDialog", "ProbeDialog").running);
}

// An action of one dialog opens a second one, whose modal loop runs inside
// that action; the first dialog's loop then goes on to its own close.
TEST_F(RenderDialogTest, DialogOpenedFromAnActionRunsItsOwnModalLoop)
{
    // The add-in supplies the device list the settings dialog shows; one device, flag 16, matches
    // the settings' flags.
    vlr_creo::Plugin addIn;
    addIn.m_devices = {{16, "CPU"}};
    const vlr::RendererSettings input(16, 0.02, 8, 800, 600, std::string());
    std::optional<vlr::RendererSettings> edited;

    ProbeDialog outer;
    outer.addInputWithButton(0, 0, "FileLayout", "Input", L"", "Button", L"\u2026", 260);
    outer.setSelectFileAction("Button");
    outer.setCloseAction();
    // Runs inside the outer press action, while the outer loop is still running. The inner
    // dialog's constructor runs its own loop from the SettingsDialog queue, and settings() then
    // returns its edit.
    outer.m_whenFileSelected = [&] {
        EXPECT_TRUE(hostComponent("ProbeDialog", "ProbeDialog").running);
        vlr_creo::Ui::RenderSettingsDialog inner(&addIn, input);
        edited = inner.settings();
    };

    Win32TestQueueOpenFileAnswer(L"/pictures/tree.png");
    // Each dialog has its own queue. The inner one spins the bounce count to 30 and closes; the
    // outer one presses the button, then closes once the inner loop has returned.
    ui::queue("SettingsDialog",
              {ui::spin("VeltraSettingsQuality_MaximumRayBouncesSpinbox", 30), ui::close()});
    ui::queue("ProbeDialog", {ui::press("Button"), ui::close()});
    outer.runModal();

    // edited holds the inner result, the inner dialog is destroyed with the handler's scope, and
    // both queues are used up with nothing logged.
    ASSERT_TRUE(edited);
    EXPECT_EQ(edited->maxRecursion, 30u);
    EXPECT_FALSE(ui::exists("SettingsDialog"));
    EXPECT_EQ(ui::pending("ProbeDialog"), 0u);
    EXPECT_TRUE(errors().empty());
}

}  // namespace
