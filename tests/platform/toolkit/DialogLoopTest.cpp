/*
 * Drives the host's dialog event loop with scripted user steps. Each test builds dialogs through
 * createDialog, queues steps with ui::queue and calls ProUIDialogActivate, which plays the queue
 * until an action calls ProUIDialogExit and leaves any unplayed steps for the next activation.
 * ui::perform plays a single step outside any loop and returns its Outcome. ui::operationLog and
 * creo_host::callLog record, in order, what the loop did and which toolkit calls were made, and a
 * Recorder passed as application data collects "dialog/component" for each action run.
 */
#include <gmock/gmock.h>

#include <stdexcept>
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
#include "protk_testing/ProHostTesting.h"
#include "tests/platform/toolkit/DialogFixture.h"

using namespace dialog_test;
namespace ui = protk::ui;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// A dialog "name" with a layout "L" and a push button "Ok" in it whose
// action exits with status 7; closing exits with status 1.
void createDialog(const char* name, Recorder& recorder)
{
    const ProUIGridopts place = at(0, 0);
    ASSERT_EQ(ProUIDialogCreate(name, nullptr), 0);
    ASSERT_EQ(ProUIDialogLayoutAdd(name, "L", &place), 0);
    ASSERT_EQ(ProUILayoutPushbuttonAdd(name, "L", "Ok", &place), 0);
    // The lambda captures nothing, so it converts to the plain action pointer; its exit request
    // ends the loop of the dialog named by its first argument with status 7.
    ASSERT_EQ(ProUIPushbuttonActivateActionSet(
                  name, "Ok",
                  [](const char* dialog, const char* component, ProAppData appdata) {
                      Recorder::action(dialog, component, appdata);
                      EXPECT_EQ(ProUIDialogExit(dialog, 7), 0);
                  },
                  &recorder),
              0);
    // The close action receives the dialog's own name as its component, which is why tests expect
    // "D/D" or "Outer/Outer" for a close.
    ASSERT_EQ(ProUIDialogCloseActionSet(
                  name,
                  [](const char* dialog, const char* component, ProAppData appdata) {
                      Recorder::action(dialog, component, appdata);
                      EXPECT_EQ(ProUIDialogExit(dialog, 1), 0);
                  },
                  &recorder),
              0);
}

class DialogLoop : public DialogTest {};

}  // namespace

// Worked trace: the run step reads the running flag while the loop plays. Pressing Ok records
// "D/Ok" and exits with 7, so the loop stops with close still queued (pending 1). The second
// activation plays only that close, which records "D/D" and exits with 1. Each activation logs its
// own "shown" line.
TEST_F(DialogLoop, RunsTheScriptUntilAnActionExitsAndKeepsTheRestForTheNextLoop)
{
    Recorder recorder;
    createDialog("D", recorder);
    bool runningInside = false;
    ui::queue("D", {ui::run([&] { runningInside = ui::component("D", "D")->running; }), ui::press("Ok"),
                    ui::close()});
    int status = -1;
    EXPECT_EQ(ProUIDialogActivate("D", &status), 0);
    EXPECT_EQ(status, 7);
    EXPECT_TRUE(runningInside);
    EXPECT_FALSE(ui::component("D", "D")->running);
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"D/Ok"});
    EXPECT_EQ(ui::pending("D"), 1u);

    EXPECT_EQ(ProUIDialogActivate("D", &status), 0);
    EXPECT_EQ(status, 1);
    EXPECT_THAT(recorder.calls, ElementsAre("D/Ok", "D/D"));
    EXPECT_THAT(ui::operationLog(),
                ElementsAre("loop D: shown", "run(D)", "press(D, Ok): done", "loop D: exit 7",
                            "loop D: shown", "close(D): done", "loop D: exit 1"));
}

// With nothing queued and no exit requested, activation returns PRO_TK_E_DEADLOCK instead of
// blocking. status keeps its -1 because no exit value was ever set.
TEST_F(DialogLoop, ALoopThatRunsOutOfScriptEndsWithAnErrorInsteadOfWaiting)
{
    Recorder recorder;
    createDialog("D", recorder);
    int status = -1;
    EXPECT_EQ(ProUIDialogActivate("D", &status), PRO_TK_E_DEADLOCK);
    EXPECT_EQ(status, -1);
    EXPECT_THAT(ui::operationLog(), ElementsAre("loop D: shown", "loop D: nothing left to do and no exit"));
    // The dialog is not left running: it can be shown again, or destroyed.
    ui::queue("D", {ui::press("Ok")});
    // The failed activation left the dialog idle: a new press exits it normally, and destroying it
    // is accepted.
    EXPECT_EQ(ProUIDialogActivate("D", &status), 0);
    EXPECT_EQ(status, 7);
    EXPECT_EQ(ProUIDialogDestroy("D"), 0);
}

// The toggle action activates Inner and returns only when Inner's own queue ends it. The log
// therefore nests Inner's whole loop between Outer's toggle and close, and Outer stays running
// throughout. Each dialog consumes only the steps queued under its own name.
TEST_F(DialogLoop, ADialogOpenedFromAnActionRunsItsOwnLoopInside)
{
    Recorder recorder;
    createDialog("Outer", recorder);
    createDialog("Inner", recorder);
    // The outer dialog's check button opens the inner dialog.
    const ProUIGridopts place = at(1, 0);
    ASSERT_EQ(ProUILayoutCheckbuttonAdd("Outer", "L", "Open", &place), 0);
    ASSERT_EQ(ProUICheckbuttonActivateActionSet(
                  "Outer", "Open",
                  [](const char*, const char*, ProAppData) {
                      int status = -1;
                      EXPECT_EQ(ProUIDialogActivate("Inner", &status), 0);
                      EXPECT_EQ(status, 7);
                      EXPECT_TRUE(ui::component("Outer", "Outer")->running);
                  },
                  nullptr),
              0);
    ui::queue("Outer", {ui::toggle("Open"), ui::close()});
    ui::queue("Inner", {ui::press("Ok")});
    int status = -1;
    EXPECT_EQ(ProUIDialogActivate("Outer", &status), 0);
    EXPECT_EQ(status, 1);
    EXPECT_THAT(recorder.calls, ElementsAre("Inner/Ok", "Outer/Outer"));
    EXPECT_THAT(ui::operationLog(),
                ElementsAre("loop Outer: shown", "toggle(Outer, Open): done", "loop Inner: shown",
                            "press(Inner, Ok): done", "loop Inner: exit 7", "close(Outer): done",
                            "loop Outer: exit 1"));
}

// From inside its own loop's close action, the dialog refuses a second activation
// (PRO_TK_BAD_CONTEXT) and destruction (PRO_TK_E_BUSY). Repeated exits are accepted, and the loop
// returns the last status given: 4, not 3.
TEST_F(DialogLoop, LoopCallsRefuseWhatTheLoopCannotDo)
{
    Recorder recorder;
    createDialog("D", recorder);
    int statuses[4] = {};
    int nested = 0;
    // statuses decays to int* and travels as application data, so the action stores each call's
    // result by index.
    ASSERT_EQ(ProUIDialogCloseActionSet(
                  "D",
                  [](const char* dialog, const char*, ProAppData appdata) {
                      int* results = static_cast<int*>(appdata);
                      int status = 0;
                      results[0] = ProUIDialogActivate(dialog, &status);
                      results[1] = ProUIDialogDestroy(dialog);
                      results[2] = ProUIDialogExit(dialog, 3);
                      results[3] = ProUIDialogExit(dialog, 4);
                  },
                  statuses),
              0);
    ui::queue("D", {ui::close()});
    EXPECT_EQ(ProUIDialogActivate("D", &nested), 0);
    EXPECT_EQ(statuses[0], PRO_TK_BAD_CONTEXT) << "its loop already runs";
    EXPECT_EQ(statuses[1], PRO_TK_E_BUSY) << "no destroy while the loop runs";
    EXPECT_EQ(statuses[2], 0);
    EXPECT_EQ(statuses[3], 0) << "a repeated exit is accepted";
    EXPECT_EQ(nested, 4) << "the last exit status counts";
    EXPECT_EQ(ProUIDialogActivate("D", nullptr), PRO_TK_BAD_INPUTS);
    EXPECT_EQ(ProUIDialogActivate("X", &nested), PRO_TK_E_NOT_FOUND);
}

// Steps played directly by ui::perform are refused when the component is disabled, hidden through
// an ancestor, of the wrong kind for the step, or unknown. A refused step runs no action, changes
// nothing, and gets its own log line. Pressing Check yields WrongKind even though Check is also
// disabled and its layout hidden.
TEST_F(DialogLoop, UsersCannotReachDisabledOrHiddenComponentsUnlessForced)
{
    Recorder recorder;
    createDialog("D", recorder);
    const ProUIGridopts place = at(1, 0);
    ASSERT_EQ(ProUILayoutCheckbuttonAdd("D", "L", "Check", &place), 0);
    ASSERT_EQ(ProUICheckbuttonActivateActionSet("D", "Check", Recorder::action, &recorder), 0);
    ASSERT_EQ(ProUICheckbuttonDisable("D", "Check"), 0);
    EXPECT_EQ(ui::perform("D", ui::toggle("Check")), ui::Outcome::Disabled);
    ASSERT_EQ(ProUILayoutHide("D", "L"), 0);
    EXPECT_EQ(ui::perform("D", ui::press("Ok")), ui::Outcome::Hidden) << "its layout is hidden";
    EXPECT_EQ(ui::perform("D", ui::press("Check")), ui::Outcome::WrongKind);
    EXPECT_EQ(ui::perform("D", ui::press("Nothing")), ui::Outcome::NotFound);
    EXPECT_EQ(ui::perform("X", ui::press("Ok")), ui::Outcome::NotFound);
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_FALSE(ui::component("D", "Check")->checked) << "a refused toggle changes nothing";

    // ui::forced bypasses both the disabled state and the hidden layout. The toggle sets checked,
    // runs the action and is logged as forced.
    EXPECT_EQ(ui::perform("D", ui::forced(ui::toggle("Check"))), ui::Outcome::Done);
    EXPECT_TRUE(ui::component("D", "Check")->checked);
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"D/Check"});
    EXPECT_THAT(ui::operationLog(),
                ElementsAre("toggle(D, Check): refused, disabled", "press(D, Ok): refused, hidden",
                            "press(D, Check): wrong kind", "press(D, Nothing): not found",
                            "press(X, Ok): not found", "toggle(D, Check) forced: done"));
}

// User values are clamped to the component's range rather than refused. Sliding to 25000 on
// 0..20000 reads back 20000, and -3 reads back 0; all three slides still run the update action.
// Spinning to 2.5 on 0..2 gives 2.0, but an integer for a double spin box is Invalid.
TEST_F(DialogLoop, UserValuesStayInTheComponentsRange)
{
    Recorder recorder;
    createDialog("D", recorder);
    ProUIGridopts place = at(1, 0);
    ASSERT_EQ(ProUILayoutSliderAdd("D", "L", "Slider", &place), 0);
    ASSERT_EQ(ProUISliderMinintegerSet("D", "Slider", 0), 0);
    ASSERT_EQ(ProUISliderMaxintegerSet("D", "Slider", 20000), 0);
    ASSERT_EQ(ProUISliderUpdateActionSet("D", "Slider", Recorder::action, &recorder), 0);
    place = at(2, 0);
    ASSERT_EQ(ProUILayoutSpinboxAdd("D", "L", "Spin", &place), 0);
    ASSERT_EQ(ProUISpinboxInputtypeSet("D", "Spin", PRO_UI_INPUT_DOUBLE), 0);
    ASSERT_EQ(ProUISpinboxMindoubleSet("D", "Spin", 0.0), 0);
    ASSERT_EQ(ProUISpinboxMaxdoubleSet("D", "Spin", 2.0), 0);
    place = at(3, 0);
    ASSERT_EQ(ProUILayoutInputpanelAdd("D", "L", "Red", &place), 0);
    ASSERT_EQ(ProUIInputpanelInputtypeSet("D", "Red", PRO_UI_INPUT_DOUBLE), 0);
    ASSERT_EQ(ProUIInputpanelMaxdoubleSet("D", "Red", 1.0), 0);
    ASSERT_EQ(ProUIInputpanelMindoubleSet("D", "Red", 0.0), 0);
    ASSERT_EQ(ProUIInputpanelMaxlenSet("D", "Red", 5), 0);

    const auto slid = [](int value) {
        ui::perform("D", ui::slide("Slider", value));
        int read = 0;
        EXPECT_EQ(ProUISliderIntegerGet("D", "Slider", &read), 0);
        return read;
    };
    EXPECT_EQ(slid(20000), 20000);
    EXPECT_EQ(slid(25000), 20000);
    EXPECT_EQ(slid(-3), 0);
    EXPECT_EQ(recorder.calls.size(), 3u);

    EXPECT_EQ(ui::perform("D", ui::spin("Spin", 2.5)), ui::Outcome::Done);
    EXPECT_EQ(ui::component("D", "Spin")->number, 2.0);
    EXPECT_EQ(ui::perform("D", ui::spin("Spin", 3)), ui::Outcome::Invalid)
        << "an integer for a double spin box";

    // Typing into the double panel Red (range 0..1, at most 5 characters): "1.5" becomes "1" and
    // "-2" becomes "0" by clamping, and "0.123456" is cut to "0.123". "abc" is not a number and
    // stays as typed.
    const struct {
        const wchar_t* typed;
        const wchar_t* shown;
    } cases[] = {{L"0.5", L"0.5"}, {L"1.5", L"1"}, {L"-2", L"0"}, {L"abc", L"abc"}, {L"0.123456", L"0.123"}};
    for (const auto& c : cases) {
        EXPECT_EQ(ui::perform("D", ui::type("Red", c.typed)), ui::Outcome::Done);
        EXPECT_EQ(ui::component("D", "Red")->text, c.shown) << c.typed;
    }
}

// report reads the pointer through ProUIDrawingareaCursorposGet, so each entry in events.seen is
// the position its step set before the action ran.
TEST_F(DialogLoop, DrawingAreasReportThePointerAsTheUserMovesIt)
{
    struct Events {
        std::vector<std::string> seen;
    } events;
    const ProUIAction report = [](const char*, const char* area, ProAppData appdata) {
        ProUIPoint point{};
        EXPECT_EQ(ProUIDrawingareaCursorposGet("D", area, &point), 0);
        static_cast<Events*>(appdata)->seen.push_back(std::to_string(point.x) + "," +
                                                      std::to_string(point.y));
    };
    Recorder recorder;
    createDialog("D", recorder);
    const ProUIGridopts place = at(1, 0);
    ASSERT_EQ(ProUILayoutDrawingareaAdd("D", "L", "Area", &place), 0);
    ASSERT_EQ(ProUIDrawingareaPostmanagenotifyActionSet("D", "Area", Recorder::action, &recorder), 0);
    ASSERT_EQ(ProUIDrawingareaResizeActionSet("D", "Area", Recorder::action, &recorder), 0);
    ASSERT_EQ(ProUIDrawingareaLbuttonarmActionSet("D", "Area", report, &events), 0);
    ASSERT_EQ(ProUIDrawingareaMoveActionSet("D", "Area", report, &events), 0);
    ASSERT_EQ(ProUIDrawingareaLbuttondisarmActionSet("D", "Area", report, &events), 0);
    ASSERT_EQ(ProUIDrawingareaLbuttondblclkActionSet("D", "Area", report, &events), 0);

    // The first move comes before the run step enables tracking, so it reports nothing; -20 is
    // reported as given. The postmanage action fires when the dialog is shown and the resize
    // action on resize. These give the two "D/Area" calls before "D/Ok", and the resize also
    // stores width 300.
    ui::queue("D", {ui::move("Area", 1, 1), ui::run([] { ProUIDrawingareaEnableTracking("D", "Area"); }),
                    ui::arm("Area", 100, 100), ui::move("Area", 130, -20), ui::disarm("Area", 130, -20),
                    ui::doubleClick("Area", 5, 6), ui::resize("Area", 300, 200), ui::press("Ok")});
    int status = 0;
    ASSERT_EQ(ProUIDialogActivate("D", &status), 0);
    EXPECT_THAT(events.seen, ElementsAre("100,100", "130,-20", "130,-20", "5,6"))
        << "no move action without tracking";
    EXPECT_THAT(recorder.calls, ElementsAre("D/Area", "D/Area", "D/Ok")) << "shown, resized";
    EXPECT_EQ(ui::component("D", "Area")->width, 300);
}

// An exception thrown by an action is caught and logged with its message, and the loop goes on to
// the next step, so Ok still exits with 7. Outside a loop, ui::perform reports the same case as
// Threw.
TEST_F(DialogLoop, AnActionThatThrowsIsReportedAndTheLoopGoesOn)
{
    Recorder recorder;
    createDialog("D", recorder);
    const ProUIGridopts place = at(1, 0);
    ASSERT_EQ(ProUILayoutPushbuttonAdd("D", "L", "Bad", &place), 0);
    ASSERT_EQ(ProUIPushbuttonActivateActionSet(
                  "D", "Bad", [](const char*, const char*, ProAppData) { throw std::runtime_error("boom"); },
                  nullptr),
              0);
    ui::queue("D", {ui::press("Bad"), ui::press("Ok")});
    int status = 0;
    EXPECT_EQ(ProUIDialogActivate("D", &status), 0);
    EXPECT_EQ(status, 7);
    EXPECT_THAT(ui::operationLog(), ::testing::Contains("press(D, Bad): the action threw: boom"));
    EXPECT_EQ(ui::perform("D", ui::press("Bad")), ui::Outcome::Threw);
}

// The call log renders each toolkit call with its arguments as text. Clearing it after
// createDialog leaves only the calls under test; the grid prints as its fourteen fields in order.
TEST_F(DialogLoop, CallLogShowsDialogCallsAndFailuresCanBeAimedAtOneComponent)
{
    Recorder recorder;
    createDialog("D", recorder);
    creo_host::clearCallLog();
    ProUIGridopts place{2, 1, 1, 1, 0, 0, 1, 1, 1, 1, 5, -1, 2, -1};
    ProUIDialogLabelAdd("D", "A", &place);
    const char* names[] = {"x", "y"};
    // These calls aim option-menu and input-panel functions at label A and ignore the results.
    // They still appear in the log, showing how an array and a double are written.
    ProUIOptionmenuNamesSet("D", "A", 2, names);
    ProUIInputpanelDoubleSet("D", "A", 0.25);
    EXPECT_THAT(creo_host::callLog(),
                ElementsAre("ProUIDialogLabelAdd(\"D\", \"A\", {2 1 1 1 0 0 1 1 1 1 5 -1 2 -1})",
                            "ProUIOptionmenuNamesSet(\"D\", \"A\", 2, [\"x\" \"y\"])",
                            "ProUIInputpanelDoubleSet(\"D\", \"A\", 0.25)"));

    place = at(3, 0);
    ProUIDialogLabelAdd("D", "B", &place);
    // The failure targets ProUILabelTextSet on B only, so calls on A are not counted. B's second
    // call (b2) returns PRO_TK_GENERAL_ERROR, and its third succeeds again, leaving text "b3".
    ProTestInjectFailureOn("ProUILabelTextSet", "B", 2, PRO_TK_GENERAL_ERROR, 1);
    const int results[] = {
        ProUILabelTextSet("D", "A", L"a"),  ProUILabelTextSet("D", "B", L"b1"),
        ProUILabelTextSet("D", "A", L"a"),  ProUILabelTextSet("D", "B", L"b2"),
        ProUILabelTextSet("D", "B", L"b3"),
    };
    EXPECT_THAT(results, ElementsAre(0, 0, 0, PRO_TK_GENERAL_ERROR, 0));
    EXPECT_EQ(ui::component("D", "B")->text, L"b3");
}
