/*
 * Implements the C entry points for an input panel, each routed through inputpanelCall with a
 * lambda that reads or edits the panel's Component state. The panel stores one value, state.text.
 * The integer and double setters write formatted text into it, and the getters parse it back, so a
 * number read depends on the text last stored by any setter. maxLength, set by MaxlenSet, bounds
 * later WidestringSet calls, while the numeric setters write text without that check. The two
 * action setters register a callback and appdata through actionCall instead of a lambda.
 */
#include "protk/ProUIInputpanel.h"

#include "ui/UiCall.h"
#include "ui/UiText.h"

using namespace protk::ui;
using protk::require;

namespace {

// Fixes the component kind as Inputpanel for every call in this file; the trailing arguments are
// forwarded unchanged to componentCall after the lambda.
template <class Fn, class... Extra>
ProError inputpanelCall(const char* function, const char* dialog, const char* inputpanel, Fn&& fn,
                        const Extra&... extra)
{
    return componentCall(function, dialog, inputpanel, UiComponentKind::Inputpanel, fn, extra...);
}

}  // namespace

extern "C" {

ProError ProUIInputpanelInputtypeSet(const char* dialog, const char* inputpanel, int type)
{
    return inputpanelCall(
        "ProUIInputpanelInputtypeSet", dialog, inputpanel,
        [&](Component& state) {
            // Only the wide-string, integer and double kinds pass; any other int goes to require
            // with PRO_TK_BAD_INPUTS, and the check comes before inputType is assigned.
            require(
                type == PRO_UI_INPUT_WSTRING || type == PRO_UI_INPUT_INTEGER || type == PRO_UI_INPUT_DOUBLE,
                PRO_TK_BAD_INPUTS);
            state.inputType = type;
        },
        type);
}

ProError ProUIInputpanelWidestringSet(const char* dialog, const char* inputpanel, const wchar_t* text)
{
    return inputpanelCall(
        "ProUIInputpanelWidestringSet", dialog, inputpanel,
        [&](Component& state) {
            std::wstring value = textOf(text);
            // A maxLength of 0 or less means no limit; otherwise the length in wchar_t units is
            // compared, so with maxLength 5 a six-character string gives PRO_TK_TEXT_TOO_LONG.
            require(state.maxLength <= 0 || value.size() <= static_cast<std::size_t>(state.maxLength),
                    PRO_TK_TEXT_TOO_LONG);
            state.text = std::move(value);
        },
        text);
}

ProError ProUIInputpanelWidestringGet(const char* dialog, const char* inputpanel, wchar_t** text)
{
    return inputpanelCall(
        "ProUIInputpanelWidestringGet", dialog, inputpanel,
        [&](Component& state) {
            // output binds the caller's out-pointer; the text handed back is a fresh copy
            // registered with the shared UiAllocations, where it stays counted as live until
            // freeText takes it back.
            wchar_t*& result = output(text);
            result = ui().allocations().handOutText(state.text);
        },
        text);
}

ProError ProUIInputpanelDoubleSet(const char* dialog, const char* inputpanel, double value)
{
    // The double is kept only as text, so DoubleGet returns whatever parseNumber makes of what
    // formatNumberWide wrote.
    return inputpanelCall(
        "ProUIInputpanelDoubleSet", dialog, inputpanel,
        [&](Component& state) { state.text = formatNumberWide(value); }, value);
}

ProError ProUIInputpanelDoubleGet(const char* dialog, const char* inputpanel, double* value)
{
    return inputpanelCall(
        "ProUIInputpanelDoubleGet", dialog, inputpanel,
        [&](Component& state) {
            double& result = output(value);
            // Parsing happens on every get, so the value can come from text set by WidestringSet;
            // text that parseNumber rejects leads to PRO_TK_BAD_INPUTS, and result is assigned
            // only after that check.
            const std::optional<double> number = parseNumber(state.text);
            require(number.has_value(), PRO_TK_BAD_INPUTS);
            result = *number;
        },
        value);
}

ProError ProUIInputpanelIntegerSet(const char* dialog, const char* inputpanel, int value)
{
    return inputpanelCall(
        "ProUIInputpanelIntegerSet", dialog, inputpanel,
        [&](Component& state) { state.text = std::to_wstring(value); }, value);
}

ProError ProUIInputpanelIntegerGet(const char* dialog, const char* inputpanel, int* value)
{
    return inputpanelCall(
        "ProUIInputpanelIntegerGet", dialog, inputpanel,
        [&](Component& state) {
            int& result = output(value);
            // Same path as DoubleGet but through parseInteger; text such as a fractional number
            // that parseInteger does not accept is refused with PRO_TK_BAD_INPUTS.
            const std::optional<int> number = parseInteger(state.text);
            require(number.has_value(), PRO_TK_BAD_INPUTS);
            result = *number;
        },
        value);
}

ProError ProUIInputpanelMaxlenSet(const char* dialog, const char* inputpanel, int length)
{
    // Zero or negative lengths collapse to 0, which WidestringSet reads as no limit; e.g. -3
    // stores 0.
    return inputpanelCall(
        "ProUIInputpanelMaxlenSet", dialog, inputpanel,
        [&](Component& state) { state.maxLength = length > 0 ? length : 0; }, length);
}

ProError ProUIInputpanelColumnsSet(const char* dialog, const char* inputpanel, int columns)
{
    return inputpanelCall(
        "ProUIInputpanelColumnsSet", dialog, inputpanel,
        [&](Component& state) {
            // Zero columns is accepted; only a negative count is refused.
            require(columns >= 0, PRO_TK_BAD_INPUTS);
            state.columns = columns;
        },
        columns);
}

// The bound is stored as given; nothing in this file compares it with numberMax or with the
// panel's text.
ProError ProUIInputpanelMindoubleSet(const char* dialog, const char* inputpanel, double value)
{
    return inputpanelCall(
        "ProUIInputpanelMindoubleSet", dialog, inputpanel, [&](Component& state) { state.numberMin = value; },
        value);
}

ProError ProUIInputpanelMaxdoubleSet(const char* dialog, const char* inputpanel, double value)
{
    return inputpanelCall(
        "ProUIInputpanelMaxdoubleSet", dialog, inputpanel, [&](Component& state) { state.numberMax = value; },
        value);
}

ProError ProUIInputpanelDisable(const char* dialog, const char* inputpanel)
{
    return inputpanelCall("ProUIInputpanelDisable", dialog, inputpanel,
                          [](Component& state) { state.enabled = false; });
}

ProError ProUIInputpanelActivateActionSet(const char* dialog, const char* inputpanel, ProUIAction action,
                                          ProAppData appdata)
{
    // Stores the callback and appdata in the Activate slot; FocusoutActionSet below uses the
    // Focusout slot the same way.
    return actionCall("ProUIInputpanelActivateActionSet", dialog, inputpanel, UiComponentKind::Inputpanel,
                      UiActionSlot::Activate, action, appdata);
}

ProError ProUIInputpanelFocusoutActionSet(const char* dialog, const char* inputpanel, ProUIAction action,
                                          ProAppData appdata)
{
    return actionCall("ProUIInputpanelFocusoutActionSet", dialog, inputpanel, UiComponentKind::Inputpanel,
                      UiActionSlot::Focusout, action, appdata);
}

}  // extern "C"
