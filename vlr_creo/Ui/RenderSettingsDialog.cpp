/*
 * Builds the render settings dialog section by section and then runs it until the user closes it.
 * Each build method adds its components from the row it is given and returns the next free row.
 * Components that react get componentAction, which passes the host's component name to
 * onComponentUpdated. That method dispatches by name to a handler that reads the component back
 * from the host and writes either m_settings or a dialog-only field. m_qualityPreset mirrors the
 * preset the quality menu shows, and showQualityPresetOf and onQualitySelected keep it in step
 * with the bounce spin box. The epsilon slider and spin box mirror each other through
 * SliderStepsPerEpsilon.
 */
#include "vlr_creo/Ui/RenderSettingsDialog.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "protk/ProUICheckbutton.h"
#include "protk/ProUIInputpanel.h"
#include "protk/ProUIOptionmenu.h"
#include "protk/ProUISlider.h"
#include "protk/ProUISpinbox.h"
#include "vlr/Assert.h"
#include "vlr_creo/CreoException.h"
#include "vlr_creo/Plugin.h"
#include "vlr_creo/TextConversion.h"
#include "vlr_creo/Ui/HostAction.h"

namespace vlr_creo::Ui {

// Built in this order when the add-in is loaded: the names use the prefix.
const std::string SettingsComponentPrefix = "VeltraSettingsDialog_";
// Indexed by preset, the same index m_qualityPreset holds; onQualitySelected reads the text after
// each name's last '_' ("_low", "_medium", "_high"), so that text must stay distinct.
const std::string RenderQualityOptionNames[3] = {SettingsComponentPrefix + "RenderQuality_low",
                                                 SettingsComponentPrefix + "RenderQuality_medium",
                                                 SettingsComponentPrefix + "RenderQuality_high"};

namespace {

// RenderDialog keeps this pointer rather than copying it, and a string literal lives for the whole
// program, so the requirement holds.
constexpr const char* DialogName = "SettingsDialog";

// onComponentUpdated compares the host's component name with these strings, so a name used twice
// would only ever reach the first matching branch.
constexpr const char* DeviceMenu = "VeltraSettingsDevice_DeviceOptionmenu";
constexpr const char* QualityMenu = "VeltraSettingsQuality_RenderQualityOptionmenu";
constexpr const char* BouncesLayout = "VeltraSettingsQuality_MaximumRayBouncesLayout";
constexpr const char* BouncesSpinBox = "VeltraSettingsQuality_MaximumRayBouncesSpinbox";
constexpr const char* EpsilonLayout = "VeltraSettingsQuality_RayEpsilonLayout";
constexpr const char* EpsilonSlider = "VeltraSettingsQuality_RayEpsilonSlider";
constexpr const char* EpsilonSpinBox = "VeltraSettingsQuality_RayEpsilonSpinbox";
constexpr const char* CompletionTypeMenu = "VeltraSettingsQuality_CompletionTypeOptionmenu";
constexpr const char* IterationLayout = "VeltraSettingsQuality_IterationOptionLayout";
constexpr const char* IterationSpinBox = "VeltraSettingsQuality_IterationOptionSpinbox";
constexpr const char* TimeLayout = "VeltraSettingsQuality_TimeOptionLayout";
constexpr const char* HoursSpinBox = "VeltraSettingsQuality_TimeOptionHoursSpinbox";
constexpr const char* MinutesSpinBox = "VeltraSettingsQuality_TimeOptionMinutesSpinbox";
constexpr const char* SecondsSpinBox = "VeltraSettingsQuality_TimeOptionSecondsSpinbox";
constexpr const char* NotifyLayout = "VeltraSettingsQuality_NotifyOptionCheckbuttonLayout";
constexpr const char* AutosaveCheckButton = "VeltraSettingsAutosave_EnableCheckbutton";
constexpr const char* IntervalLayout = "VeltraSettingsAutosave_IntervalLayout";
constexpr const char* IntervalSpinBox = "VeltraSettingsAutosave_IntervalSpinbox";
constexpr const char* AutosaveFileLabel = "VeltraSettingsAutosave_AutosaveFileLabel";
constexpr const char* SelectFileLayout = "VeltraSettingsAutosave_SelectFileLayout";
constexpr const char* SelectFileInput = "VeltraSettingsAutosave_SelectFileInput";
constexpr const char* SelectFileButton = "VeltraSettingsAutosave_SelectFileButton";

// The component ranges of the bounce count and the ray epsilon, and the
// slider's steps per unit of epsilon.
constexpr int MinBounces = 1;
constexpr int MaxBounces = 64;
constexpr double MinEpsilon = 0.0;
constexpr double MaxEpsilon = 2.0;
// The slider works in integer steps, so its range is 0 to MaxEpsilon * 10000 = 20000 and one step
// is 0.0001, the precision the spin box's "%1.4f" shows.
constexpr double SliderStepsPerEpsilon = 10000.0;

// Bounce counts of the presets low, medium and high.
constexpr int PresetBounces[3] = {8, 15, 25};

// Maps a bounce count to a preset index so that each preset's own count maps back to it: 8 gives
// 0, 15 gives 1, 25 gives 2. Any count up to 8 (including 0) is low, 9 to 15 is medium, and 16 or
// more is high.
unsigned qualityPresetOf(int bounces)
{
    if (bounces >= 9 && bounces <= 15) return 1;
    if (bounces > 15) return 2;
    return 0;
}

// The stored bounce count as the spin box can show it.
int shownBounces(std::uint32_t bounces)
{
    // The bounds are converted to uint32, so 0 becomes 1 and 100 becomes 64; the result is at most
    // 64, which makes the cast to int exact.
    return static_cast<int>(std::clamp<std::uint32_t>(bounces, MinBounces, MaxBounces));
}

// The stored epsilon as the spin box can show it; NaN as the range's low end.
double shownEpsilon(double epsilon)
{
    // std::clamp returns a NaN unchanged because both of its comparisons are false, so without
    // this check a NaN would reach sliderPosition's conversion to int.
    if (std::isnan(epsilon)) return MinEpsilon;
    return std::clamp(epsilon, MinEpsilon, MaxEpsilon);
}

// The slider position of an epsilon, truncated toward zero; always in the
// slider's range, so the conversion to int is defined.
int sliderPosition(double epsilon)
{
    // For example, 0.00155 * 10000 = 15.5, which truncates to 15; 2.0 gives 20000, the slider's
    // maximum.
    return static_cast<int>(shownEpsilon(epsilon) * SliderStepsPerEpsilon);
}

// The text from the name's last '_' on ("_low"); "" without one.
std::string optionSuffix(const std::string& optionName)
{
    // The prefix contains '_' too, but only the last one counts:
    // "VeltraSettingsDialog_RenderQuality_medium" gives "_medium".
    const std::size_t underscore = optionName.find_last_of('_');
    return underscore == std::string::npos ? std::string() : optionName.substr(underscore);
}

}  // namespace

// The constructor returns only after runModal, that is, after the user has closed the window. If a
// later step throws, the RenderDialog base is already fully constructed, so its destructor runs
// and destroys the host dialog.
RenderSettingsDialog::RenderSettingsDialog(Plugin* plugin, const vlr::RendererSettings& settings)
    : RenderDialog(DialogName, 200, 50, L"Veltra Lumora Settings"), m_plugin(plugin), m_settings(settings)
{
    // buildDeviceSection and buildDebugSection dereference m_plugin.
    VLR_ASSERT(m_plugin);
    // This is registered before runModal so that closing the window can end the modal loop.
    setCloseAction();
    buildLayout();
    runModal();
}

// A null component name becomes "", which matches no branch in onComponentUpdated, so the update
// is ignored.
void RenderSettingsDialog::componentAction(const char*, const char* component, ProAppData appdata)
{
    runHostAction<RenderSettingsDialog>(
        appdata, [&](RenderSettingsDialog& self) { self.onComponentUpdated(component ? component : ""); });
}

// With the fixed section heights, the rows run as follows: device 0–4, resolution 5–9, quality
// 10–16, completion 17–23, autosave 24–29 and debug 30–36, and the function returns 37.
int RenderSettingsDialog::buildLayout()
{
    int row = buildDeviceSection(0);
    row = buildResolutionSection(row);
    row = buildQualitySection(row);
    row = buildCompletionSection(row);
    row = buildAutosaveSection(row);
    return buildDebugSection(row);
}

int RenderSettingsDialog::buildDeviceSection(int firstRow)
{
    // Option names are the device names; labels show them as wide text, an
    // undecodable name with replacement characters. The pointer arrays end
    // in a null entry so that they are never null themselves.
    std::vector<std::string> deviceNames;
    std::vector<std::wstring> deviceLabels;
    std::string selectedName;
    bool found = false;
    // When several devices have flags equal to creationFlags, the last one becomes the selected
    // name.
    for (const auto& [flags, name] : m_plugin->m_devices) {
        deviceNames.push_back(name);
        deviceLabels.push_back(toWideStringReplacingInvalid(name));
        if (static_cast<std::uint32_t>(flags) == m_settings.creationFlags) {
            selectedName = name;
            found = true;
        }
    }
    // The pointers are taken only after both string vectors are complete, because a push_back that
    // reallocates can move the strings and invalidate c_str pointers taken earlier.
    std::vector<const char*> names;
    std::vector<const wchar_t*> labels;
    for (std::size_t i = 0; i < deviceNames.size(); ++i) {
        names.push_back(deviceNames[i].c_str());
        labels.push_back(deviceLabels[i].c_str());
    }
    names.push_back(nullptr);
    labels.push_back(nullptr);

    addLabel(firstRow, 0, "VeltraSettingsDevice_DeviceLabel", L"Device:");
    // The count excludes the null entry; with no devices the count is 0.
    addOptionMenu(firstRow + 1, 0, DeviceMenu, static_cast<int>(deviceNames.size()), names.data(),
                  labels.data(), false);
    // When no device's flags match, this code selects no option.
    if (found) selectOption(DeviceMenu, selectedName);

    // These two check buttons get no action and are disabled, so they only show a fixed state: set
    // for uncertified devices, unset for texture compression.
    addCheckButton(firstRow + 2, 0, "RenderAllowCheckbuttonLayout", "VeltraSettingsDevice_AllowCheckbutton",
                   "VeltraSettingsDevice_AllowCheckbuttonLabel", L"Allow Uncertified Devices", true, true,
                   true);
    addCheckButton(firstRow + 3, 0, "RenderEnableCheckbuttonLayout", "VeltraSettingsDevice_EnableCheckbutton",
                   "VeltraSettingsDevice_EnableCheckbuttonLabel", L"Enable Texture Compression", true, false,
                   true);
    checkProStatus(ProUIOptionmenuSelectActionSet(dialogName(), DeviceMenu, componentAction, this));

    // The temporary string lives until the end of the full expression, which covers the
    // addSeparator call.
    addSeparator(firstRow + 4, (SettingsComponentPrefix + "AfterDeviceSeparator").c_str());
    return firstRow + 5;
}

int RenderSettingsDialog::buildResolutionSection(int firstRow)
{
    addSeparator(firstRow, (SettingsComponentPrefix + "BeforeResolutionSeparator").c_str());
    addLabel(firstRow + 1, 0, "VeltraSettingsResolution_ResolutionLabel", L"Resolution:");

    const std::string optionName = SettingsComponentPrefix + "Resolution_Current";
    // For example, a width of 1920 and a height of 1080 give the one option "1920x1080". The menu
    // gets no action, so the resolution is shown and never changed.
    const std::wstring label = std::to_wstring(m_settings.width) + L"x" + std::to_wstring(m_settings.height);
    const char* names[] = {optionName.c_str()};
    const wchar_t* labels[] = {label.c_str()};
    addOptionMenu(firstRow + 2, 0, "VeltraSettingsResolution_ResolutionOptionmenu", 1, names, labels, false);

    addCheckButton(firstRow + 3, 0, "ResolutionLockRatioCheckbuttonLayout",
                   "VeltraSettingsResolution_LockRatioCheckbutton",
                   "VeltraSettingsResolution_LockRatioCheckbuttonLabel", L"Lock Ratio", true, false, true);
    addSeparator(firstRow + 4, (SettingsComponentPrefix + "AfterResolutionSeparator").c_str());
    return firstRow + 5;
}

int RenderSettingsDialog::buildQualitySection(int firstRow)
{
    const char* dialog = dialogName();

    addSeparator(firstRow, (SettingsComponentPrefix + "BeforeQualitySeparator").c_str());
    addLabel(firstRow + 1, 0, "VeltraSettingsQuality_RenderQualityLabel", L"Render Quality:");
    const char* names[] = {RenderQualityOptionNames[0].c_str(), RenderQualityOptionNames[1].c_str(),
                           RenderQualityOptionNames[2].c_str()};
    const wchar_t* labels[] = {L"Low", L"Medium", L"High"};
    addOptionMenu(firstRow + 2, 0, QualityMenu, 3, names, labels, false);
    checkProStatus(ProUIOptionmenuSelectActionSet(dialog, QualityMenu, componentAction, this));

    // The menu and the spin box show the bounce count the spin box can hold.
    const int bounces = shownBounces(m_settings.maxRecursion);
    // The menu exists by this point. Because m_qualityPreset starts at 0, a count of 8 or less
    // selects nothing here.
    showQualityPresetOf(bounces);

    addLayout(firstRow + 3, 0, BouncesLayout);
    addLayoutLabel(0, 0, BouncesLayout, "VeltraSettingsQuality_MaximumRayBouncesLabel",
                   L"Maximum Ray Bounces:", true);
    addSpinBox(0, 1, MinBounces, MaxBounces, bounces, BouncesLayout, BouncesSpinBox, 5);
    checkProStatus(ProUISpinboxUpdateActionSet(dialog, BouncesSpinBox, componentAction, this));

    addLabel(firstRow + 4, 0, "VeltraSettingsQuality_RayEpsilonLabel", L"Ray Epsilon:");
    addLayout(firstRow + 5, 0, EpsilonLayout);

    // Slider positions run from 0 to 20000.
    addSlider(0, 0, 0, static_cast<int>(MaxEpsilon * SliderStepsPerEpsilon), EpsilonLayout, EpsilonSlider);
    // For example, an epsilon of 0.01 places the slider at 100, and a NaN places it at 0.
    checkProStatus(ProUISliderIntegerSet(dialog, EpsilonSlider, sliderPosition(m_settings.rayCastEpsilon)));
    checkProStatus(ProUISliderUpdateActionSet(dialog, EpsilonSlider, componentAction, this));
    checkProStatus(ProUISliderEnableTracking(dialog, EpsilonSlider));

    // The integer range and value given here are followed by the double format, input type, range
    // and value that the epsilon actually uses.
    addSpinBox(0, 1, 0, 2, 1, EpsilonLayout, EpsilonSpinBox, 5);
    checkProStatus(ProUISpinboxDoubleformatSet(dialog, EpsilonSpinBox, "%1.4f"));
    checkProStatus(ProUISpinboxInputtypeSet(dialog, EpsilonSpinBox, PRO_UI_INPUT_DOUBLE));
    checkProStatus(ProUISpinboxMindoubleSet(dialog, EpsilonSpinBox, MinEpsilon));
    checkProStatus(ProUISpinboxMaxdoubleSet(dialog, EpsilonSpinBox, MaxEpsilon));
    checkProStatus(ProUISpinboxDoubleSet(dialog, EpsilonSpinBox, shownEpsilon(m_settings.rayCastEpsilon)));
    // The steps of 0.01 and 0.1 correspond to 100 and 1000 slider steps.
    checkProStatus(ProUISpinboxDoubleincrementSet(dialog, EpsilonSpinBox, 0.01));
    checkProStatus(ProUISpinboxFastdoubleincrementSet(dialog, EpsilonSpinBox, 0.1));
    checkProStatus(ProUISpinboxUpdateActionSet(dialog, EpsilonSpinBox, componentAction, this));

    addSeparator(firstRow + 6, (SettingsComponentPrefix + "AfterQualitySeparator").c_str());
    return firstRow + 7;
}

int RenderSettingsDialog::buildCompletionSection(int firstRow)
{
    const char* dialog = dialogName();

    addSeparator(firstRow, (SettingsComponentPrefix + "BeforeCompletionSeparator").c_str());
    addLabel(firstRow + 1, 0, "VeltraSettingsCompletion_CompletionTypeLabel", L"Completion Type:");

    // optionSuffix reduces these names to "_unlimited", "_iterations" and "_time", which are the
    // values onCompletionTypeSelected compares.
    const std::string optionNames[] = {SettingsComponentPrefix + "completion_unlimited",
                                       SettingsComponentPrefix + "completion_iterations",
                                       SettingsComponentPrefix + "completion_time"};
    const char* names[] = {optionNames[0].c_str(), optionNames[1].c_str(), optionNames[2].c_str()};
    const wchar_t* labels[] = {L"Unlimited", L"Iterations", L"Time"};
    addOptionMenu(firstRow + 2, 0, CompletionTypeMenu, 3, names, labels, true);
    checkProStatus(ProUIOptionmenuSelectActionSet(dialog, CompletionTypeMenu, componentAction, this));

    addLayout(firstRow + 3, 0, IterationLayout);
    // Each spin box starts from its dialog-only field, and its update action writes that field
    // back.
    addSpinBox(0, 0, 1, 32767, m_completionIterations, IterationLayout, IterationSpinBox, 5);
    checkProStatus(ProUISpinboxUpdateActionSet(dialog, IterationSpinBox, componentAction, this));
    setLayoutVisible(false, IterationLayout);

    addLayout(firstRow + 4, 0, TimeLayout);
    addLayoutLabel(0, 0, TimeLayout, "VeltraSettingsQuality_TimeOptionHoursLabel", L"Hours:", true);
    addLayoutLabel(0, 1, TimeLayout, "VeltraSettingsQuality_TimeOptionMinutesLabel", L"Minutes:", true);
    addLayoutLabel(0, 2, TimeLayout, "VeltraSettingsQuality_TimeOptionSecondsLabel", L"Seconds:", true);
    // Pairs each time spin box with its starting value. Column c puts the spin box in row 1 under
    // the label in row 0, column c.
    const struct {
        const char* name;
        int value;
    } timeSpinBoxes[] = {{HoursSpinBox, m_completionHours},
                         {MinutesSpinBox, m_completionMinutes},
                         {SecondsSpinBox, m_completionSeconds}};
    for (int column = 0; column < 3; ++column) {
        // Hours use the same 0–59 range as minutes and seconds.
        addSpinBox(1, column, 0, 59, timeSpinBoxes[column].value, TimeLayout, timeSpinBoxes[column].name, 5);
        checkProStatus(
            ProUISpinboxUpdateActionSet(dialog, timeSpinBoxes[column].name, componentAction, this));
    }
    setLayoutVisible(false, TimeLayout);

    addCheckButton(firstRow + 5, 0, NotifyLayout, "VeltraSettingsQuality_NotifyOptionCheckbutton",
                   "VeltraSettingsQuality_NotifyOptionCheckbuttonLabel", L"Notify On Completion", true, false,
                   false);
    setLayoutVisible(false, NotifyLayout);

    addSeparator(firstRow + 6, (SettingsComponentPrefix + "AfterCompletionSeparator").c_str());
    return firstRow + 7;
}

int RenderSettingsDialog::buildAutosaveSection(int firstRow)
{
    const char* dialog = dialogName();

    addSeparator(firstRow, (SettingsComponentPrefix + "BeforeAutosaveSeparator").c_str());
    addCheckButton(firstRow + 1, 0, "VeltraSettingsAutosave_AutosaveLayout", AutosaveCheckButton,
                   "VeltraSettingsAutosave_EnableCheckbuttonLabel", L"Enable Autosave", true, false, true);
    checkProStatus(ProUICheckbuttonActivateActionSet(dialog, AutosaveCheckButton, componentAction, this));

    addLayout(firstRow + 2, 0, IntervalLayout);
    addLayoutLabel(0, 0, IntervalLayout, "VeltraSettingsAutosave_IntervalLabel", L"Interval (minutes):",
                   true);
    // The range is 1 to 3600 minutes; m_autosaveInterval starts at 10.
    addSpinBox(0, 1, 1, 3600, m_autosaveInterval, IntervalLayout, IntervalSpinBox, 5);
    checkProStatus(ProUISpinboxUpdateActionSet(dialog, IntervalSpinBox, componentAction, this));

    addLabel(firstRow + 3, 0, AutosaveFileLabel, L"Autosave File:");
    // The input accepts at most 260 characters; the button's text is an ellipsis.
    addInputWithButton(firstRow + 4, 0, SelectFileLayout, SelectFileInput, L"", SelectFileButton, L"\u2026",
                       260);
    // This routes the button through selectFileAction to onFileSelected, which writes the chosen
    // path into SelectFileInput.
    setSelectFileAction(SelectFileButton);

    // The visibility update below must come after the interval layout, the file label and the
    // select-file layout exist, because it changes all three.
    addSeparator(firstRow + 5, (SettingsComponentPrefix + "AfterAutosaveSeparator").c_str());

    // Shows or hides the autosave details as the check button stands.
    onComponentUpdated(AutosaveCheckButton);
    return firstRow + 6;
}

// Every component here is disabled and gets no action. The trace folder only shows the plugin's
// working directory.
int RenderSettingsDialog::buildDebugSection(int firstRow)
{
    addSeparator(firstRow, (SettingsComponentPrefix + "BeforeDebugSeparator").c_str());
    addLabel(firstRow + 1, 0, "VeltraSettingsDebug_DebugLabel", L"Debug:");
    addCheckButton(firstRow + 2, 0, "VeltraSettingsDebug_DetailedLoggingLayout",
                   "VeltraSettingsDebug_DetailedLoggingCheckbutton",
                   "VeltraSettingsDebug_DetailedLoggingCheckbuttonLabel", L"Detailed Logging", true, true,
                   true);
    addCheckButton(firstRow + 3, 0, "VeltraSettingsDebug_GenerateTraceLayout",
                   "VeltraSettingsDebug_GenerateTraceCheckbutton",
                   "VeltraSettingsDebug_GenerateTraceCheckbuttonLabel", L"Generate Trace", true, true, true);
    addLabel(firstRow + 4, 0, "VeltraSettingsDebug_TraceOutputFolderLabel", L"Trace Output Folder:");
    addInput(firstRow + 5, 0, "VeltraSettingsDebug_SelectFileLayout", "VeltraSettingsDebug_SelectFileInput",
             m_plugin->m_options.m_workdirPath.c_str(), true);
    addSeparator(firstRow + 6, (SettingsComponentPrefix + "AfterDebugSeparator").c_str());
    return firstRow + 7;
}

// Components without a registered action never arrive here, and names that match no branch are
// ignored. The interval, iteration and time branches update only dialog fields, never m_settings.
void RenderSettingsDialog::onComponentUpdated(std::string componentName)
{
    if (componentName == DeviceMenu) {
        onDeviceSelected();
    } else if (componentName == AutosaveCheckButton) {
        onAutosaveToggled();
    } else if (componentName == IntervalSpinBox) {
        m_autosaveInterval = spinBoxInteger(IntervalSpinBox);
    } else if (componentName == EpsilonSpinBox) {
        onEpsilonSpinBoxUpdated();
    } else if (componentName == EpsilonSlider) {
        onEpsilonSliderUpdated();
    } else if (componentName == QualityMenu) {
        onQualitySelected();
    } else if (componentName == BouncesSpinBox) {
        onBouncesUpdated();
    } else if (componentName == CompletionTypeMenu) {
        onCompletionTypeSelected();
    } else if (componentName == IterationSpinBox) {
        m_completionIterations = spinBoxInteger(IterationSpinBox);
    } else if (componentName == HoursSpinBox) {
        m_completionHours = spinBoxInteger(HoursSpinBox);
    } else if (componentName == MinutesSpinBox) {
        m_completionMinutes = spinBoxInteger(MinutesSpinBox);
    } else if (componentName == SecondsSpinBox) {
        m_completionSeconds = spinBoxInteger(SecondsSpinBox);
    }
}

void RenderSettingsDialog::onFileSelected(std::string buttonName, std::wstring path)
{
    // SelectFileButton is the only button registered through setSelectFileAction. The path goes
    // only into the input panel; m_settings does not change.
    const bool inputId = buttonName == SelectFileButton;
    VLR_ASSERT(inputId);
    checkProStatus(ProUIInputpanelWidestringSet(dialogName(), SelectFileInput, path.c_str()));
}

void RenderSettingsDialog::onDeviceSelected()
{
    // Of several devices with the chosen name, the last (largest flag) wins.
    const std::string name = selectedOption(DeviceMenu);
    // Every device is checked, so among devices that share a name the last one's flags are stored.
    for (const auto& [flags, deviceName] : m_plugin->m_devices)
        if (deviceName == name) m_settings.creationFlags = static_cast<std::uint32_t>(flags);
}

void RenderSettingsDialog::onQualitySelected()
{
    // For example, choosing Medium while m_qualityPreset is 0 sets the spin box and maxRecursion
    // to 15 and sets m_qualityPreset to 1.
    const std::string suffix = optionSuffix(selectedOption(QualityMenu));
    int bounces = 0;
    unsigned preset = 0;
    if (suffix == "_low") {
        bounces = PresetBounces[0];
        preset = 0;
    } else if (suffix == "_medium") {
        bounces = PresetBounces[1];
        preset = 1;
    } else if (suffix == "_high") {
        bounces = PresetBounces[2];
        preset = 2;
    }
    // The same preset again keeps a typed bounce count.
    if (preset == m_qualityPreset) return;
    checkProStatus(ProUISpinboxIntegerSet(dialogName(), BouncesSpinBox, bounces));
    m_settings.maxRecursion = static_cast<std::uint32_t>(bounces);
    m_qualityPreset = preset;
}

void RenderSettingsDialog::onCompletionTypeSelected()
{
    const std::string suffix = optionSuffix(selectedOption(CompletionTypeMenu));
    // "Unlimited" leaves both flags false, so the iteration, time and notify layouts are all
    // hidden.
    const bool iterations = suffix == "_iterations";
    const bool time = suffix == "_time";
    setLayoutVisible(iterations, IterationLayout);
    setLayoutVisible(time, TimeLayout);
    setLayoutVisible(iterations || time, NotifyLayout);
}

void RenderSettingsDialog::onAutosaveToggled()
{
    // The state is read from the host rather than tracked here, so the call made during the build
    // already reflects the check button's initial unset state.
    ProBoolean state = PRO_B_FALSE;
    checkProStatus(ProUICheckbuttonGetState(dialogName(), AutosaveCheckButton, &state));
    const bool enabled = state == PRO_B_TRUE;
    setLayoutVisible(enabled, IntervalLayout);
    setLabelVisible(enabled, AutosaveFileLabel);
    setLayoutVisible(enabled, SelectFileLayout);
}

void RenderSettingsDialog::onEpsilonSpinBoxUpdated()
{
    double epsilon = 0.0;
    checkProStatus(ProUISpinboxDoubleGet(dialogName(), EpsilonSpinBox, &epsilon));
    // The value is stored as the host returns it. The slider conversion clamps, so 0.25 places the
    // slider at 2500, and 0.12345 places it at 1234 while m_settings keeps 0.12345.
    m_settings.rayCastEpsilon = epsilon;
    checkProStatus(ProUISliderIntegerSet(dialogName(), EpsilonSlider, sliderPosition(epsilon)));
}

void RenderSettingsDialog::onEpsilonSliderUpdated()
{
    int position = 0;
    checkProStatus(ProUISliderIntegerGet(dialogName(), EpsilonSlider, &position));
    // For example, position 2500 gives an epsilon of 0.25, which goes to both the settings and the
    // spin box.
    const double epsilon = position / SliderStepsPerEpsilon;
    m_settings.rayCastEpsilon = epsilon;
    checkProStatus(ProUISpinboxDoubleSet(dialogName(), EpsilonSpinBox, epsilon));
}

void RenderSettingsDialog::onBouncesUpdated()
{
    // For example, typing 20 stores 20 and makes the quality menu show High. Because
    // m_qualityPreset then becomes 2, choosing High again in onQualitySelected keeps the typed 20.
    const int bounces = spinBoxInteger(BouncesSpinBox);
    m_settings.maxRecursion = static_cast<std::uint32_t>(bounces);
    showQualityPresetOf(bounces);
}

int RenderSettingsDialog::spinBoxInteger(const char* spinBoxName) const
{
    int value = 0;
    // A failed host call throws through checkProStatus, so the 0 default is never returned in
    // place of an error.
    checkProStatus(ProUISpinboxIntegerGet(dialogName(), spinBoxName, &value));
    return value;
}

void RenderSettingsDialog::showQualityPresetOf(int bounces)
{
    const unsigned preset = qualityPresetOf(bounces);
    // Comparing with m_qualityPreset skips reselecting an option the menu already shows.
    if (preset == m_qualityPreset) return;
    selectOption(QualityMenu, RenderQualityOptionNames[preset]);
    m_qualityPreset = preset;
}

}  // namespace vlr_creo::Ui
