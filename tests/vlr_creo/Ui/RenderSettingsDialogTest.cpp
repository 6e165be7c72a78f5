/*
 * Tests RenderSettingsDialog by opening it on given renderer settings with a scripted list of user
 * operations, through the fixture's edit. edit appends a snapshot of every component and a close
 * to the script, constructs the dialog (whose constructor runs the modal loop over that script)
 * and checks the operation log entries added since it started for any failure. It then returns the
 * settings the dialog ends with together with the snapshot. Tests compare these for clamped
 * display values, preset and epsilon linkage, device flags, hidden options, and host failures
 * during construction and inside actions. The device list comes from the fixture's Plugin, set in
 * SetUp or per case.
 */
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "UiTestSupport.h"
#include "vlr_creo/CreoException.h"
#include "vlr_creo/Plugin.h"
#include "vlr_creo/Ui/RenderSettingsDialog.h"

namespace {

using test_support::toolkitCallNames;
using ui_test::expectDumpMatchesFile;
using vlr_creo::CreoException;
using vlr_creo::Ui::RenderSettingsDialog;
using vlr_creo::Ui::SettingsComponentPrefix;
namespace ui = protk::ui;

// Name of the settings dialog, used for lookups and queues; the names below are its components.
constexpr const char* Dialog = "SettingsDialog";
constexpr const char* DeviceMenu = "VeltraSettingsDevice_DeviceOptionmenu";
constexpr const char* ResolutionMenu = "VeltraSettingsResolution_ResolutionOptionmenu";
constexpr const char* QualityMenu = "VeltraSettingsQuality_RenderQualityOptionmenu";
constexpr const char* BouncesSpinBox = "VeltraSettingsQuality_MaximumRayBouncesSpinbox";
constexpr const char* EpsilonSlider = "VeltraSettingsQuality_RayEpsilonSlider";
constexpr const char* EpsilonSpinBox = "VeltraSettingsQuality_RayEpsilonSpinbox";
constexpr const char* CompletionTypeMenu = "VeltraSettingsQuality_CompletionTypeOptionmenu";
constexpr const char* IterationLayout = "VeltraSettingsQuality_IterationOptionLayout";
constexpr const char* TimeLayout = "VeltraSettingsQuality_TimeOptionLayout";
constexpr const char* NotifyLayout = "VeltraSettingsQuality_NotifyOptionCheckbuttonLayout";
constexpr const char* AutosaveCheckButton = "VeltraSettingsAutosave_EnableCheckbutton";
constexpr const char* IntervalLayout = "VeltraSettingsAutosave_IntervalLayout";
constexpr const char* AutosaveFileLabel = "VeltraSettingsAutosave_AutosaveFileLabel";
constexpr const char* SelectFileLayout = "VeltraSettingsAutosave_SelectFileLayout";
constexpr const char* SelectFileInput = "VeltraSettingsAutosave_SelectFileInput";
constexpr const char* SelectFileButton = "VeltraSettingsAutosave_SelectFileButton";

// Option names of the quality menu, compared with the menu's selected name.
constexpr const char* Low = "VeltraSettingsDialog_RenderQuality_low";
constexpr const char* Medium = "VeltraSettingsDialog_RenderQuality_medium";
constexpr const char* High = "VeltraSettingsDialog_RenderQuality_high";

vlr::RendererSettings defaultSettings()
{
    // The baseline every test starts from or compares with. Its flags of 16 match the CPU device
    // set in SetUp, and its 8 bounces fall in the low preset.
    return vlr::RendererSettings(16, 0.02, 8, 800, 600, std::string());
}

// Field by field; a NaN epsilon equals a NaN.
void expectSameSettings(const vlr::RendererSettings& actual, const vlr::RendererSettings& expected)
{
    // NaN compares unequal to itself, so a NaN expected epsilon only requires a NaN actual one;
    // every other field must match exactly.
    EXPECT_EQ(actual.creationFlags, expected.creationFlags);
    if (std::isnan(expected.rayCastEpsilon)) {
        EXPECT_TRUE(std::isnan(actual.rayCastEpsilon));
    } else {
        EXPECT_EQ(actual.rayCastEpsilon, expected.rayCastEpsilon);
    }
    EXPECT_EQ(actual.maxRecursion, expected.maxRecursion);
    EXPECT_EQ(actual.width, expected.width);
    EXPECT_EQ(actual.height, expected.height);
    EXPECT_EQ(actual.shaderCachePath, expected.shaderCachePath);
    EXPECT_EQ(actual.preview, expected.preview);
    EXPECT_EQ(actual.textureCompression, expected.textureCompression);
}

// Every component of the dialog by name, as it stands now.
std::map<std::string, ui::Component> snapshot(const std::string& dialog)
{
    // Depth-first walk from the dialog: each found component's children are pushed and the
    // component is stored under its name. Names the host does not know are skipped.
    std::map<std::string, ui::Component> components;
    std::vector<std::string> open{dialog};
    while (!open.empty()) {
        const std::string name = open.back();
        open.pop_back();
        const auto component = ui::component(dialog, name);
        if (!component) continue;
        open.insert(open.end(), component->children.begin(), component->children.end());
        components[name] = *component;
    }
    return components;
}

class RenderSettingsDialogTest : public ui_test::UiTest {
protected:
    // settings is what the dialog returns after the close; shown is the snapshot taken by the run
    // operation that edit appends.
    struct Result {
        vlr::RendererSettings settings;
        std::map<std::string, ui::Component> shown;  // just before the close
    };

    void SetUp() override
    {
        UiTest::SetUp();
        // Three devices with flags 1, 16 and 256; the default flags of 16 select CPU.
        m_addIn.m_devices = {{1, "Embree CPU"}, {16, "CPU"}, {256, "GPU 0"}};
        m_addIn.m_options.m_workdirPath = L"/home/user/AppData/Local/VeltraLumora/Creo2";
    }

    // Opens the dialog on the settings, does the operations as the user
    // would, looks at the dialog and closes it.
    Result edit(const vlr::RendererSettings& settings, std::vector<ui::Operation> operations = {})
    {
        std::map<std::string, ui::Component> shown;
        // The snapshot runs as the last scripted operation, before the close, so it sees the
        // dialog as the user's operations left it.
        operations.push_back(ui::run([&] { shown = snapshot(Dialog); }));
        operations.push_back(ui::close());
        ui::queue(Dialog, std::move(operations));
        // Log size before the dialog opens, so that only entries this edit adds are scanned below.
        const std::size_t logged = ui::operationLog().size();

        // The constructor runs the modal loop over the queued operations, so by the next line the
        // whole script has run and the loop is over.
        RenderSettingsDialog dialog(&m_addIn, settings);
        EXPECT_EQ(ui::pending(Dialog), 0u);
        const std::vector<std::string> operationLog = ui::operationLog();
        // Every operation done, none refused, no action or look threw.
        for (std::size_t i = logged; i < operationLog.size(); ++i)
            for (const char* failure : {"refused", "not found", "wrong kind", "invalid", "threw", "no exit"})
                EXPECT_EQ(operationLog[i].find(failure), std::string::npos) << operationLog[i];
        // settings() is read after the loop, while the dialog object still exists; the host dialog
        // goes with it at return.
        return {dialog.settings(), std::move(shown)};
    }

    vlr_creo::Plugin m_addIn;
};

// The selected option of a menu, "" for none.
std::string selectedOf(const std::map<std::string, ui::Component>& shown, const std::string& menu)
{
    // at throws if the menu is missing from the snapshot; an empty selection list gives "".
    const ui::Component& component = shown.at(menu);
    return component.selected.empty() ? std::string() : component.selected.front();
}

TEST_F(RenderSettingsDialogTest, DumpWithDefaultSettingsAndClosingUntouchedReturnsThem)
{
    std::string dump;
    // The dump is taken by a run operation while the loop is live, then compared with the stored
    // file.
    const Result result = edit(defaultSettings(), {ui::run([&] { dump = ui::dump(Dialog); })});
    expectDumpMatchesFile(dump, "SettingsDialogDefault.dump");
    expectSameSettings(result.settings, defaultSettings());
    EXPECT_FALSE(ui::exists(Dialog));
}

TEST_F(RenderSettingsDialogTest, DumpWithDamagedSettingsShowsClampedValuesAndKeepsTheStoredOnes)
{
    // Unknown flags, a NaN epsilon and a bounce count far above the spin range. Left untouched,
    // they come back unchanged, though the dump shows the clamped values.
    vlr::RendererSettings damaged(12345, std::numeric_limits<double>::quiet_NaN(), 4000000000u, 1920, 1080,
                                  "D:\\cache");
    damaged.preview = false;
    damaged.textureCompression = true;
    std::string dump;
    const Result result = edit(damaged, {ui::run([&] { dump = ui::dump(Dialog); })});
    expectDumpMatchesFile(dump, "SettingsDialogDamaged.dump");
    expectSameSettings(result.settings, damaged);
}

// Stored bounce counts and epsilons to what the quality menu, the bounces
// spin box, the slider and the epsilon spin box show; the stored values go
// back unchanged.
TEST_F(RenderSettingsDialogTest, StoredValuesAreShownWithinTheComponentRanges)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // The preset follows the shown count: up to 8 is low, 9 to 15 medium, 16 and above high, with
    // counts clamped to 1..64, so 0 shows 1 and 65 shows 64. The slider shows the epsilon times
    // 10000, so 0.02 gives 200 and 0.5 gives 5000. Epsilons are clamped to 0..2, with NaN and
    // negatives shown as 0.
    const struct {
        std::uint32_t bounces;
        double epsilon;
        std::string preset;
        int shownBounces;
        int slider;
        double shownEpsilon;
    } cases[] = {
        {8, 0.02, Low, 8, 200, 0.02},  // no selection call: the host shows its first option
        {9, 0.00015, Medium, 9, 1, 0.00015},
        {15, 0.5, Medium, 15, 5000, 0.5},
        {16, 2.0, High, 16, 20000, 2.0},
        {64, 0.0, High, 64, 0, 0.0},
        {0, nan, Low, 1, 0, 0.0},
        {65, -0.5, High, 64, 0, 0.0},
        {4294967295u, 1e300, High, 64, 20000, 2.0},
        {2147483648u, infinity, High, 64, 20000, 2.0},
        {100, -infinity, High, 64, 0, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.bounces) + " bounces, epsilon " + std::to_string(c.epsilon));
        vlr::RendererSettings settings = defaultSettings();
        settings.maxRecursion = c.bounces;
        settings.rayCastEpsilon = c.epsilon;
        const Result result = edit(settings);
        EXPECT_EQ(selectedOf(result.shown, QualityMenu), c.preset);
        EXPECT_EQ(result.shown.at(BouncesSpinBox).integer, c.shownBounces);
        EXPECT_EQ(result.shown.at(EpsilonSlider).integer, c.slider);
        EXPECT_EQ(result.shown.at(EpsilonSpinBox).number, c.shownEpsilon);
        // Showing clamped values changes nothing stored when the user edits nothing.
        expectSameSettings(result.settings, settings);
    }
}

// Presets chosen and bounce counts typed, from a start count: the bounce
// count that reaches the settings, the preset the menu shows and the count
// the spin box shows.
TEST_F(RenderSettingsDialogTest, QualityPresetsAndBounceCountsFollowEachOther)
{
    // A preset keeps the count when it already falls in that preset's range, as 5 does for low and
    // 12 for medium; otherwise it sets its own count: 8 for low, 15 for medium, 25 for high. A
    // typed count selects the preset whose range holds it, and 100 clamps to 64.
    const struct {
        const char* what;
        std::uint32_t start;
        std::vector<ui::Operation> operations;
        std::uint32_t bounces;
        std::string preset;
    } cases[] = {
        {"high from low", 8, {ui::choose(QualityMenu, High)}, 25, High},
        {"medium from high", 25, {ui::choose(QualityMenu, Medium)}, 15, Medium},
        {"low from medium", 15, {ui::choose(QualityMenu, Low)}, 8, Low},
        {"low again keeps a typed count",
         8,
         {ui::spin(BouncesSpinBox, 5), ui::choose(QualityMenu, Low)},
         5,
         Low},
        {"high after a typed count",
         8,
         {ui::spin(BouncesSpinBox, 5), ui::choose(QualityMenu, High)},
         25,
         High},
        {"typing 12 selects medium, and medium then keeps 12",
         8,
         {ui::spin(BouncesSpinBox, 12), ui::choose(QualityMenu, Medium)},
         12,
         Medium},
        {"typing 1", 25, {ui::spin(BouncesSpinBox, 1)}, 1, Low},
        {"typing 8", 25, {ui::spin(BouncesSpinBox, 8)}, 8, Low},
        {"typing 9", 8, {ui::spin(BouncesSpinBox, 9)}, 9, Medium},
        {"typing 15", 8, {ui::spin(BouncesSpinBox, 15)}, 15, Medium},
        {"typing 16", 8, {ui::spin(BouncesSpinBox, 16)}, 16, High},
        {"typing 64", 8, {ui::spin(BouncesSpinBox, 64)}, 64, High},
        {"typing beyond the range", 8, {ui::spin(BouncesSpinBox, 100)}, 64, High},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        vlr::RendererSettings settings = defaultSettings();
        settings.maxRecursion = c.start;
        const Result result = edit(settings, c.operations);
        EXPECT_EQ(result.settings.maxRecursion, c.bounces);
        // The spin box always shows the count the settings end with.
        EXPECT_EQ(result.shown.at(BouncesSpinBox).integer, static_cast<int>(c.bounces));
        EXPECT_EQ(selectedOf(result.shown, QualityMenu), c.preset);
    }
}

// The epsilon by slider and by spin box: both components show the value
// that reaches the settings.
TEST_F(RenderSettingsDialogTest, EpsilonSliderAndSpinBoxStayInStep)
{
    // Slider positions are ten-thousandths of the epsilon, so 1234 gives 0.1234. Slider values
    // past 20000 and spin values past 2.0 clamp to 2.0. A typed epsilon moves the slider the other
    // way: 0.5 to 5000, and 0.00015 to 1.
    const struct {
        ui::Operation operation;
        double epsilon;
        int slider;
    } cases[] = {
        {ui::slide(EpsilonSlider, 1234), 0.1234, 1234},  {ui::slide(EpsilonSlider, 0), 0.0, 0},
        {ui::slide(EpsilonSlider, 20000), 2.0, 20000},   {ui::slide(EpsilonSlider, 25000), 2.0, 20000},
        {ui::spin(EpsilonSpinBox, 0.5), 0.5, 5000},      {ui::spin(EpsilonSpinBox, 0.02), 0.02, 200},
        {ui::spin(EpsilonSpinBox, 0.00015), 0.00015, 1}, {ui::spin(EpsilonSpinBox, 0.0), 0.0, 0},
        {ui::spin(EpsilonSpinBox, 2.0), 2.0, 20000},     {ui::spin(EpsilonSpinBox, 3.0), 2.0, 20000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.operation.component + " " + std::to_string(c.operation.integer) + " " +
                     std::to_string(c.operation.number));
        vlr::RendererSettings settings = defaultSettings();
        // A start of 0.3 differs from every case's result, so each case shows an actual change.
        settings.rayCastEpsilon = 0.3;
        const Result result = edit(settings, {c.operation});
        // EXPECT_DOUBLE_EQ allows for rounding in converting between slider positions and
        // epsilons.
        EXPECT_DOUBLE_EQ(result.settings.rayCastEpsilon, c.epsilon);
        EXPECT_DOUBLE_EQ(result.shown.at(EpsilonSpinBox).number, c.epsilon);
        EXPECT_EQ(result.shown.at(EpsilonSlider).integer, c.slider);
    }
    // The spin box shows four decimals.
    EXPECT_EQ(edit(defaultSettings()).shown.at(EpsilonSpinBox).doubleFormat, "%1.4f");
}

TEST_F(RenderSettingsDialogTest, DeviceMenuShowsTheSettingsDeviceAndTheChoiceSetsItsFlag)
{
    // shown is the selected device name in the snapshot; chosenFlags is what reaches the settings.
    const struct {
        const char* what;
        std::map<int, std::string> devices;
        std::uint32_t flags;
        std::vector<ui::Operation> operations;
        std::string shown;  // the selected device name at the end
        std::uint32_t chosenFlags;
    } cases[] = {
        {"the settings' device", {{1, "Embree CPU"}, {16, "CPU"}, {256, "GPU 0"}}, 16, {}, "CPU", 16},
        {"another device chosen",
         {{1, "Embree CPU"}, {16, "CPU"}, {256, "GPU 0"}},
         16,
         {ui::choose(DeviceMenu, "GPU 0")},
         "GPU 0",
         256},
        // No selection call: the host shows its first option.
        {"a device the list lacks", {{1, "Embree CPU"}, {16, "CPU"}}, 2, {}, "Embree CPU", 2},
        {"of two devices of one name the larger flag",
         {{16, "CPU"}, {32, "CPU"}},
         16,
         {ui::choose(DeviceMenu, "CPU")},
         "CPU",
         32},
        {"a name that is not UTF-8",
         {{16, "CPU"}, {64, "GPU \xFF"}},
         16,
         {ui::choose(DeviceMenu, "GPU \xFF")},
         "GPU \xFF",
         64},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // m_addIn outlives the loop, so the last case's list is still set for the label check
        // below.
        m_addIn.m_devices = c.devices;
        vlr::RendererSettings settings = defaultSettings();
        settings.creationFlags = c.flags;
        const Result result = edit(settings, c.operations);
        EXPECT_EQ(selectedOf(result.shown, DeviceMenu), c.shown);
        EXPECT_EQ(result.settings.creationFlags, c.chosenFlags);
    }
    // With the last case's devices, the labels are CPU and the GPU name with its invalid byte
    // replaced by U+FFFD.
    EXPECT_EQ(edit(defaultSettings()).shown.at(DeviceMenu).labels,
              (std::vector<std::wstring>{L"CPU", L"GPU \uFFFD"}));
}

TEST_F(RenderSettingsDialogTest, ResolutionIsShownOnly)
{
    vlr::RendererSettings settings = defaultSettings();
    settings.width = 1920;
    settings.height = 1080;
    const Result result = edit(settings);
    // The menu offers one option, the current size written as width x height, and has no actions,
    // so it cannot change the settings.
    EXPECT_EQ(result.shown.at(ResolutionMenu).names,
              std::vector<std::string>{SettingsComponentPrefix + "Resolution_Current"});
    EXPECT_EQ(result.shown.at(ResolutionMenu).labels, std::vector<std::wstring>{L"1920x1080"});
    EXPECT_TRUE(result.shown.at(ResolutionMenu).actions.empty());
}

// The completion type menu is disabled; forced, its choices show their
// layouts.
TEST_F(RenderSettingsDialogTest, CompletionTypeShowsItsLayouts)
{
    // Each completion option shows only its own layouts: iterations with notify, time with notify,
    // and unlimited with neither.
    const struct {
        const char* option;
        bool iterations, time, notify;
    } cases[] = {
        {"completion_iterations", true, false, true},
        {"completion_time", false, true, true},
        {"completion_unlimited", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        const Result result =
            edit(defaultSettings(),
                 {ui::forced(ui::choose(CompletionTypeMenu, SettingsComponentPrefix + c.option))});
        EXPECT_EQ(result.shown.at(IterationLayout).visible, c.iterations);
        EXPECT_EQ(result.shown.at(TimeLayout).visible, c.time);
        EXPECT_EQ(result.shown.at(NotifyLayout).visible, c.notify);
        expectSameSettings(result.settings, defaultSettings());
    }
}

// The autosave check button is disabled and its file chooser hidden; a
// forced toggle shows the chooser, whose answer fills the file input.
TEST_F(RenderSettingsDialogTest, AutosaveToggleShowsTheFileChooserWhoseAnswerFillsTheInput)
{
    // Untouched, the interval, file label and file chooser stay hidden, and the check button is
    // disabled.
    const Result closed = edit(defaultSettings());
    for (const char* hidden : {IntervalLayout, AutosaveFileLabel, SelectFileLayout})
        EXPECT_FALSE(closed.shown.at(hidden).visible) << hidden;
    EXPECT_FALSE(closed.shown.at(AutosaveCheckButton).enabled);

    // A forced toggle on the disabled button shows all three.
    const Result toggled = edit(defaultSettings(), {ui::forced(ui::toggle(AutosaveCheckButton))});
    for (const char* shown : {IntervalLayout, AutosaveFileLabel, SelectFileLayout})
        EXPECT_TRUE(toggled.shown.at(shown).visible) << shown;

    // Cancel and an empty answer leave the input empty. An accepted path, here with an upper-case
    // PNG extension, fills it. Either way the settings are unchanged.
    const struct {
        const wchar_t* answer;  // null: cancel
        std::wstring text;
    } cases[] = {
        {nullptr, L""},
        {L"", L""},
        {L"/home/user/autosave.PNG", L"/home/user/autosave.PNG"},
    };
    for (const auto& c : cases) {
        // Queued before edit, because the press inside edit's loop asks the chooser.
        Win32TestQueueOpenFileAnswer(c.answer);
        const Result result = edit(
            defaultSettings(), {ui::forced(ui::toggle(AutosaveCheckButton)), ui::press(SelectFileButton)});
        EXPECT_EQ(result.shown.at(SelectFileInput).text, c.text);
        expectSameSettings(result.settings, defaultSettings());
    }
}

// Every host call of opening and closing the dialog, failing in turn: the
// error reaches the caller, and no dialog is left behind.
TEST_F(RenderSettingsDialogTest, FailingHostCallInConstructionLeavesNoDialogAndThrows)
{
    // A clean open and close, with a close queued, first records every host call the dialog makes.
    creo_host::clearCallLog();
    {
        ui::queue(Dialog, {ui::close()});
        RenderSettingsDialog dialog(&m_addIn, defaultSettings());
    }
    std::vector<std::string> calls = toolkitCallNames();
    ASSERT_EQ(calls.back(), "ProUIDialogDestroy");
    calls.pop_back();  // the destructor's: logged, never thrown

    // seen counts repeats, so a call made several times is failed once at each of its occurrences
    // in turn.
    std::map<std::string, unsigned> seen;
    for (const std::string& call : calls) {
        const unsigned nth = ++seen[call];
        SCOPED_TRACE(call + " #" + std::to_string(nth));
        // Each run starts from reset host state, so call counts and allocations begin at zero. A
        // fresh close is queued in case the failure comes after the loop starts.
        creo_host::reset();
        creo_host::injectFailure(call, nth, PRO_TK_GENERAL_ERROR);
        ui::queue(Dialog, {ui::close()});
        EXPECT_THROW(RenderSettingsDialog(&m_addIn, defaultSettings()), CreoException);
        EXPECT_FALSE(ui::exists(Dialog));
        // No host array may stay allocated after the throw.
        EXPECT_EQ(ui::allocations().live, 0u);
    }
    // After the loop, a normal edit must still return the defaults, so no failure leaves state
    // behind.
    creo_host::reset();
    expectSameSettings(edit(defaultSettings()).settings, defaultSettings());
}

// A host call that fails inside an action is logged; the loop goes on and
// the next edit works.
TEST_F(RenderSettingsDialogTest, FailingHostCallInAnActionIsLoggedAndTheLoopGoesOn)
{
    // Each failure hits the first of two edits of its component, so the second value reaches the
    // settings: 20 bounces, flag 1 for Embree CPU, and slider 700, which is 0.07.
    ProTestInjectFailureOn("ProUISpinboxIntegerGet", BouncesSpinBox, 1, PRO_TK_GENERAL_ERROR, 1);
    ProTestInjectFailureOn("ProUIOptionmenuSelectednamesGet", DeviceMenu, 1, PRO_TK_E_NOT_FOUND, 1);
    ProTestInjectFailure("ProUISliderIntegerGet", 1, PRO_TK_BAD_CONTEXT, 1);
    const Result result =
        edit(defaultSettings(), {ui::spin(BouncesSpinBox, 12), ui::spin(BouncesSpinBox, 20),
                                 ui::choose(DeviceMenu, "GPU 0"), ui::choose(DeviceMenu, "Embree CPU"),
                                 ui::slide(EpsilonSlider, 500), ui::slide(EpsilonSlider, 700)});
    // The actions log each failure as its error name, in order, and the loop carries on.
    EXPECT_EQ(errors(),
              (std::vector<std::string>{"PRO_TK_GENERAL_ERROR", "PRO_TK_E_NOT_FOUND", "PRO_TK_BAD_CONTEXT"}));
    EXPECT_EQ(result.settings.maxRecursion, 20u);
    EXPECT_EQ(result.settings.creationFlags, 1u);
    EXPECT_DOUBLE_EQ(result.settings.rayCastEpsilon, 0.07);
}

}  // namespace
