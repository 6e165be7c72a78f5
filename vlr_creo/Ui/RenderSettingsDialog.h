// The modal render settings dialog of a window: device, resolution (shown
// only), quality, completion, autosave and debug sections, top to bottom.
//
// The constructor builds the dialog on a copy of the settings and runs the
// host's modal loop; it returns once the user has closed the window. There
// is no OK or Cancel: what the user edited is in settings(). Only the
// device (creationFlags), the maximum ray bounces (maxRecursion, typed or
// through a quality preset) and the ray epsilon (rayCastEpsilon) can change;
// the completion, autosave and debug values live in the dialog alone.
//
// A stored value outside its component's range (a damaged settings file)
// is shown clamped into the range; the stored value stays as it was until
// the user edits that component.
#pragma once

#include <cstdint>
#include <string>

#include "vlr/RendererSettings.h"
#include "vlr_creo/Ui/RenderDialog.h"

namespace vlr_creo {
class Plugin;
}

namespace vlr_creo::Ui {

// Prefix of the option and separator names the dialog builds.
extern const std::string SettingsComponentPrefix;
// The quality menu's option names, by preset index (low, medium, high).
extern const std::string RenderQualityOptionNames[3];

class RenderSettingsDialog : public RenderDialog {
public:
    // plugin provides the device list and the working directory shown as
    // the trace folder. Host failures throw CreoException, after the host
    // dialog has been destroyed.
    RenderSettingsDialog(Plugin* plugin, const vlr::RendererSettings& settings);

    const vlr::RendererSettings& settings() const { return m_settings; }

    // The component's host action: runs onComponentUpdated; the application
    // data is the RenderSettingsDialog.
    static void componentAction(const char* dialog, const char* component, ProAppData appdata);

protected:
    int buildLayout() override;
    void onComponentUpdated(std::string componentName) override;
    void onFileSelected(std::string buttonName, std::wstring path) override;

    // Each builds its section from firstRow and returns the next free row.
    int buildDeviceSection(int firstRow);
    int buildResolutionSection(int firstRow);
    int buildQualitySection(int firstRow);
    int buildCompletionSection(int firstRow);
    int buildAutosaveSection(int firstRow);
    int buildDebugSection(int firstRow);

    void onDeviceSelected();
    void onQualitySelected();
    void onCompletionTypeSelected();

private:
    void onAutosaveToggled();
    void onEpsilonSpinBoxUpdated();
    void onEpsilonSliderUpdated();
    void onBouncesUpdated();
    int spinBoxInteger(const char* spinBoxName) const;
    // Selects the preset of the bounce count in the quality menu when the
    // menu shows another.
    void showQualityPresetOf(int bounces);

    Plugin* m_plugin;
    vlr::RendererSettings m_settings;
    int m_autosaveInterval = 10;  // minutes
    int m_completionHours = 0;
    int m_completionMinutes = 10;
    int m_completionSeconds = 0;
    int m_completionIterations = 100;
    unsigned m_qualityPreset = 0;  // the preset the quality menu shows: 0 low, 1 medium, 2 high
};

}  // namespace vlr_creo::Ui
