/*
 * Holds a slider's integer bounds, current integer, tracking flag and update callback. Each setter
 * writes one Component field through sliderCall with the Slider kind. The bounds and the value are
 * stored independently, and none of these setters compares them, so a value outside the bounds is
 * kept as given.
 */
#include "protk/ProUISlider.h"

#include "ui/UiCall.h"

using namespace protk::ui;

namespace {

template <class Fn, class... Extra>
ProError sliderCall(const char* function, const char* dialog, const char* slider, Fn&& fn,
                    const Extra&... extra)
{
    return componentCall(function, dialog, slider, UiComponentKind::Slider, fn, extra...);
}

}  // namespace

extern "C" {

// Stores integerMin only; integer and integerMax are left as they were.
ProError ProUISliderMinintegerSet(const char* dialog, const char* slider, int value)
{
    return sliderCall(
        "ProUISliderMinintegerSet", dialog, slider, [&](Component& state) { state.integerMin = value; },
        value);
}

ProError ProUISliderMaxintegerSet(const char* dialog, const char* slider, int value)
{
    return sliderCall(
        "ProUISliderMaxintegerSet", dialog, slider, [&](Component& state) { state.integerMax = value; },
        value);
}

ProError ProUISliderIntegerSet(const char* dialog, const char* slider, int value)
{
    return sliderCall(
        "ProUISliderIntegerSet", dialog, slider, [&](Component& state) { state.integer = value; }, value);
}

ProError ProUISliderIntegerGet(const char* dialog, const char* slider, int* value)
{
    // output binds the caller's pointer before the stored integer is copied into it.
    return sliderCall(
        "ProUISliderIntegerGet", dialog, slider, [&](Component& state) { output(value) = state.integer; },
        value);
}

ProError ProUISliderEnableTracking(const char* dialog, const char* slider)
{
    // Tracking is only ever switched on here; this file has no call that turns it off.
    return sliderCall("ProUISliderEnableTracking", dialog, slider,
                      [](Component& state) { state.tracking = true; });
}

ProError ProUISliderUpdateActionSet(const char* dialog, const char* slider, ProUIAction action,
                                    ProAppData appdata)
{
    return actionCall("ProUISliderUpdateActionSet", dialog, slider, UiComponentKind::Slider,
                      UiActionSlot::Update, action, appdata);
}

}  // extern "C"
