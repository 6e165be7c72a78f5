/*
 * Sets a label's text and visibility through componentCall with the Label kind: TextSet copies the
 * wide string into state.text, and Show and Hide set or clear state.visible.
 */
#include "protk/ProUILabel.h"

#include "ui/UiCall.h"

using namespace protk::ui;

extern "C" {

ProError ProUILabelTextSet(const char* dialog, const char* label, const wchar_t* text)
{
    return componentCall(
        "ProUILabelTextSet", dialog, label, UiComponentKind::Label,
        [&](Component& state) { state.text = textOf(text); }, text);
}

ProError ProUILabelShow(const char* dialog, const char* label)
{
    return componentCall("ProUILabelShow", dialog, label, UiComponentKind::Label,
                         [](Component& state) { state.visible = true; });
}

ProError ProUILabelHide(const char* dialog, const char* label)
{
    return componentCall("ProUILabelHide", dialog, label, UiComponentKind::Label,
                         [](Component& state) { state.visible = false; });
}

}  // extern "C"
