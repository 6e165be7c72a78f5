/*
 * Checkbutton entry points. Each goes through componentCall with the function name, dialog,
 * component name, the Checkbutton kind and a lambda that edits or reads the component's Component
 * state. The activate action is bound into the Activate slot through actionCall.
 */
#include "protk/ProUICheckbutton.h"

#include "ui/UiCall.h"

using namespace protk::ui;

extern "C" {

ProError ProUICheckbuttonSet(const char* dialog, const char* checkbutton)
{
    // Only sets checked; no function here clears it.
    return componentCall("ProUICheckbuttonSet", dialog, checkbutton, UiComponentKind::Checkbutton,
                         [](Component& state) { state.checked = true; });
}

ProError ProUICheckbuttonDisable(const char* dialog, const char* checkbutton)
{
    return componentCall("ProUICheckbuttonDisable", dialog, checkbutton, UiComponentKind::Checkbutton,
                         [](Component& state) { state.enabled = false; });
}

ProError ProUICheckbuttonGetState(const char* dialog, const char* checkbutton, ProBoolean* state)
{
    // The output pointer is also handed to componentCall as a trailing argument after the lambda.
    return componentCall(
        "ProUICheckbuttonGetState", dialog, checkbutton, UiComponentKind::Checkbutton,
        [&](Component& found) { output(state) = found.checked ? PRO_B_TRUE : PRO_B_FALSE; }, state);
}

ProError ProUICheckbuttonActivateActionSet(const char* dialog, const char* checkbutton, ProUIAction action,
                                           ProAppData appdata)
{
    return actionCall("ProUICheckbuttonActivateActionSet", dialog, checkbutton, UiComponentKind::Checkbutton,
                      UiActionSlot::Activate, action, appdata);
}

}  // extern "C"
