/*
 * Sets a push button's text and its activate callback: TextSet copies the wide string into
 * state.text through componentCall with the Pushbutton kind, and ActivateActionSet stores the
 * action in the Activate slot through actionCall.
 */
#include "protk/ProUIPushbutton.h"

#include "ui/UiCall.h"

using namespace protk::ui;

extern "C" {

ProError ProUIPushbuttonTextSet(const char* dialog, const char* pushbutton, const wchar_t* text)
{
    return componentCall(
        "ProUIPushbuttonTextSet", dialog, pushbutton, UiComponentKind::Pushbutton,
        [&](Component& state) { state.text = textOf(text); }, text);
}

ProError ProUIPushbuttonActivateActionSet(const char* dialog, const char* pushbutton, ProUIAction action,
                                          ProAppData appdata)
{
    return actionCall("ProUIPushbuttonActivateActionSet", dialog, pushbutton, UiComponentKind::Pushbutton,
                      UiActionSlot::Activate, action, appdata);
}

}  // extern "C"
