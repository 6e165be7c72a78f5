/*
 * Builds each component with the defaults its kind starts from, and names action slots from the
 * slot list. snapshot copies a component's state with its bound actions listed by name.
 */
#include "ui/UiComponent.h"

#include "ui/UiPicture.h"

namespace protk::ui {

const char* uiActionSlotName(UiActionSlot slot)
{
    switch (slot) {
#define PROTK_UI_ACTION_SLOT_CASE(slot, name) \
    case UiActionSlot::slot: return name;
        PROTK_UI_ACTION_SLOT_LIST(PROTK_UI_ACTION_SLOT_CASE)
#undef PROTK_UI_ACTION_SLOT_CASE
    }
    // Reached only for a value outside the slot list.
    return "";
}

UiComponent::UiComponent(UiComponentKind kind, std::string name, std::string parent) : kind(kind)
{
    state.name = std::move(name);
    state.kind = uiComponentKindName(kind);
    state.parent = std::move(parent);
    // What each kind starts as.
    if (kind == UiComponentKind::Inputpanel) state.inputType = PRO_UI_INPUT_WSTRING;
    if (kind == UiComponentKind::Spinbox) state.inputType = PRO_UI_INPUT_INTEGER;
    if (kind == UiComponentKind::Drawingarea) state.background = kDefaultBackground;
}

UiActionBinding UiComponent::action(UiActionSlot slot) const
{
    const auto found = actions.find(slot);
    return found == actions.end() ? UiActionBinding{} : found->second;
}

Component UiComponent::snapshot() const
{
    Component copy = state;
    copy.actions.clear();
    for (const auto& [slot, binding] : actions) {
        // Slots come out in enum order because the map sorts by slot; a slot holding a null action
        // is left out.
        if (binding.action) copy.actions.push_back(uiActionSlotName(slot));
    }
    return copy;
}

}  // namespace protk::ui
