/*
 * Holds a spin box's numeric settings in its Component state: an input type limited to integer or
 * double, integer and double bounds, the current integer and double values, a format string, and
 * normal and fast increments. Integer and double values live in separate fields, integer and
 * number, so setting one leaves the other unchanged. None of these setters checks a value against
 * its bounds. Each function goes through spinboxCall with the Spinbox kind, except the update
 * action, which registers a callback through actionCall.
 */
#include "protk/ProUISpinbox.h"

#include "ui/UiCall.h"

using namespace protk::ui;
using protk::require;

namespace {

template <class Fn, class... Extra>
ProError spinboxCall(const char* function, const char* dialog, const char* spinbox, Fn&& fn,
                     const Extra&... extra)
{
    return componentCall(function, dialog, spinbox, UiComponentKind::Spinbox, fn, extra...);
}

}  // namespace

extern "C" {

ProError ProUISpinboxInputtypeSet(const char* dialog, const char* spinbox, int type)
{
    return spinboxCall(
        "ProUISpinboxInputtypeSet", dialog, spinbox,
        [&](Component& state) {
            // Unlike the input panel, the wide-string type is refused here; only integer and
            // double pass.
            require(type == PRO_UI_INPUT_INTEGER || type == PRO_UI_INPUT_DOUBLE, PRO_TK_BAD_INPUTS);
            state.inputType = type;
        },
        type);
}

ProError ProUISpinboxMinintegerSet(const char* dialog, const char* spinbox, int value)
{
    return spinboxCall(
        "ProUISpinboxMinintegerSet", dialog, spinbox, [&](Component& state) { state.integerMin = value; },
        value);
}

ProError ProUISpinboxMaxintegerSet(const char* dialog, const char* spinbox, int value)
{
    return spinboxCall(
        "ProUISpinboxMaxintegerSet", dialog, spinbox, [&](Component& state) { state.integerMax = value; },
        value);
}

ProError ProUISpinboxIntegerSet(const char* dialog, const char* spinbox, int value)
{
    // Writes integer only; number keeps its old value whatever inputType says.
    return spinboxCall(
        "ProUISpinboxIntegerSet", dialog, spinbox, [&](Component& state) { state.integer = value; }, value);
}

ProError ProUISpinboxIntegerGet(const char* dialog, const char* spinbox, int* value)
{
    return spinboxCall(
        "ProUISpinboxIntegerGet", dialog, spinbox, [&](Component& state) { output(value) = state.integer; },
        value);
}

ProError ProUISpinboxMindoubleSet(const char* dialog, const char* spinbox, double value)
{
    return spinboxCall(
        "ProUISpinboxMindoubleSet", dialog, spinbox, [&](Component& state) { state.numberMin = value; },
        value);
}

ProError ProUISpinboxMaxdoubleSet(const char* dialog, const char* spinbox, double value)
{
    return spinboxCall(
        "ProUISpinboxMaxdoubleSet", dialog, spinbox, [&](Component& state) { state.numberMax = value; },
        value);
}

ProError ProUISpinboxDoubleSet(const char* dialog, const char* spinbox, double value)
{
    // Writes number only; integer is left as it was, and numberMin and numberMax are not
    // consulted.
    return spinboxCall(
        "ProUISpinboxDoubleSet", dialog, spinbox, [&](Component& state) { state.number = value; }, value);
}

ProError ProUISpinboxDoubleGet(const char* dialog, const char* spinbox, double* value)
{
    return spinboxCall(
        "ProUISpinboxDoubleGet", dialog, spinbox, [&](Component& state) { output(value) = state.number; },
        value);
}

ProError ProUISpinboxDoubleformatSet(const char* dialog, const char* spinbox, const char* format)
{
    // nameOf turns the C format string into a std::string; the format is only stored, not applied
    // to any value in this file.
    return spinboxCall(
        "ProUISpinboxDoubleformatSet", dialog, spinbox,
        [&](Component& state) { state.doubleFormat = nameOf(format); }, format);
}

ProError ProUISpinboxDoubleincrementSet(const char* dialog, const char* spinbox, double value)
{
    return spinboxCall(
        "ProUISpinboxDoubleincrementSet", dialog, spinbox, [&](Component& state) { state.increment = value; },
        value);
}

ProError ProUISpinboxFastdoubleincrementSet(const char* dialog, const char* spinbox, double value)
{
    // The fast increment is a field separate from increment, set only by this call.
    return spinboxCall(
        "ProUISpinboxFastdoubleincrementSet", dialog, spinbox,
        [&](Component& state) { state.fastIncrement = value; }, value);
}

ProError ProUISpinboxUpdateActionSet(const char* dialog, const char* spinbox, ProUIAction action,
                                     ProAppData appdata)
{
    return actionCall("ProUISpinboxUpdateActionSet", dialog, spinbox, UiComponentKind::Spinbox,
                      UiActionSlot::Update, action, appdata);
}

}  // extern "C"
