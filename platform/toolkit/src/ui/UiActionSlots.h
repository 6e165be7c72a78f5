// The actions a component can hold, in one list: the enum, the names tests
// see ("activate", "focusout", ...) and the dump come from it.
#pragma once

// X(slot, name)
#define PROTK_UI_ACTION_SLOT_LIST(X)        \
    X(Activate, "activate")                 \
    X(Close, "close")                       \
    X(Focusout, "focusout")                 \
    X(Select, "select")                     \
    X(Update, "update")                     \
    X(Postmanagenotify, "postmanagenotify") \
    X(Resize, "resize")                     \
    X(Lbuttonarm, "lbuttonarm")             \
    X(Lbuttondisarm, "lbuttondisarm")       \
    X(Lbuttondblclk, "lbuttondblclk")       \
    X(Move, "move")

namespace protk::ui {

#define PROTK_UI_ACTION_SLOT_ENUMERATOR(slot, name) slot,
enum class UiActionSlot { PROTK_UI_ACTION_SLOT_LIST(PROTK_UI_ACTION_SLOT_ENUMERATOR) };
#undef PROTK_UI_ACTION_SLOT_ENUMERATOR

const char* uiActionSlotName(UiActionSlot slot);

}  // namespace protk::ui
