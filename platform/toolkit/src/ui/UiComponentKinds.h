// The kinds of dialog component the headless host models, in one list:
// expanded into the kind enum and its names, and wherever a kind needs its
// own handling, so a new kind is one line here plus what makes it differ.
#pragma once

// X(kind)
#define PROTK_UI_COMPONENT_KIND_LIST(X) \
    X(Dialog)                           \
    X(Layout)                           \
    X(Label)                            \
    X(Separator)                        \
    X(Checkbutton)                      \
    X(Pushbutton)                       \
    X(Inputpanel)                       \
    X(Slider)                           \
    X(Spinbox)                          \
    X(Optionmenu)                       \
    X(Table)                            \
    X(Drawingarea)

namespace protk::ui {

#define PROTK_UI_COMPONENT_KIND_ENUMERATOR(kind) kind,
enum class UiComponentKind { PROTK_UI_COMPONENT_KIND_LIST(PROTK_UI_COMPONENT_KIND_ENUMERATOR) };
#undef PROTK_UI_COMPONENT_KIND_ENUMERATOR

// "Dialog", "Pushbutton", ...: the kind as the host's function names spell it.
const char* uiComponentKindName(UiComponentKind kind);

}  // namespace protk::ui
