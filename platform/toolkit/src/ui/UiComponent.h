// One component of a headless dialog, of any kind: its kind, the state the
// host shows (the record tests see, with the fields of every kind; a kind
// uses its own) and the actions the application set on it.
#pragma once

#include <map>

#include "protk_testing/ProUITesting.h"
#include "ui/UiActionSlots.h"
#include "ui/UiComponentKinds.h"

namespace protk::ui {

struct UiActionBinding {
    ProUIAction action = nullptr;
    ProAppData appdata = nullptr;
};

struct UiComponent {
    UiComponentKind kind = UiComponentKind::Dialog;
    Component state;
    std::map<UiActionSlot, UiActionBinding> actions;

    UiComponent(UiComponentKind kind, std::string name, std::string parent);

    // The action in the slot; an empty binding when none is set.
    UiActionBinding action(UiActionSlot slot) const;
    // The state with the names of the actions set.
    Component snapshot() const;
};

}  // namespace protk::ui
