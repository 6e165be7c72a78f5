/*
 * Keeps an option menu's option names, labels and single selection in its Component state. Names
 * and labels are parallel lists matched by index, and the selection holds names rather than
 * indices. NamesSet prunes the selection to names that survive and falls back to the first option.
 * SelectednamesSet accepts at most one known name, and ValueGet turns the selection into the label
 * at the matching index.
 */
#include "protk/ProUIOptionmenu.h"

#include <algorithm>

#include "ui/UiCall.h"

using namespace protk::ui;
using protk::require;

namespace {

template <class Fn, class... Extra>
ProError menuCall(const char* function, const char* dialog, const char* menu, Fn&& fn, const Extra&... extra)
{
    return componentCall(function, dialog, menu, UiComponentKind::Optionmenu, fn, extra...);
}

// Linear search over the option names; used both to prune the selection and to validate a new one.
bool isOption(const Component& menu, const std::string& name)
{
    return std::find(menu.names.begin(), menu.names.end(), name) != menu.names.end();
}

}  // namespace

extern "C" {

ProError ProUIOptionmenuNamesSet(const char* dialog, const char* menu, int count, const char* const* names)
{
    return menuCall(
        "ProUIOptionmenuNamesSet", dialog, menu,
        [&](Component& state) {
            state.names = namesOf(count, names);
            auto& selected = state.selected;
            // Erase-remove drops selected names absent from the new list; e.g. selection {"b"}
            // with new names {"a","c"} becomes empty and then takes "a".
            selected.erase(std::remove_if(selected.begin(), selected.end(),
                                          [&](const std::string& name) { return !isOption(state, name); }),
                           selected.end());
            // A drop-down always shows an option: the first until one is chosen.
            if (selected.empty() && !state.names.empty()) selected.push_back(state.names.front());
        },
        count, NameList{count, names});
}

ProError ProUIOptionmenuLabelsSet(const char* dialog, const char* menu, int count,
                                  const wchar_t* const* labels)
{
    // Labels are replaced without touching names or the selection; if fewer labels than names are
    // given, ValueGet falls back to the name for the unlabelled options.
    return menuCall(
        "ProUIOptionmenuLabelsSet", dialog, menu,
        [&](Component& state) { state.labels = textsOf(count, labels); }, count, TextList{count, labels});
}

ProError ProUIOptionmenuDisable(const char* dialog, const char* menu)
{
    return menuCall("ProUIOptionmenuDisable", dialog, menu, [](Component& state) { state.enabled = false; });
}

ProError ProUIOptionmenuSelectednamesGet(const char* dialog, const char* menu, int* count, char*** names)
{
    return menuCall(
        "ProUIOptionmenuSelectednamesGet", dialog, menu,
        [&](Component& state) {
            int& resultCount = output(count);
            char**& result = output(names);
            // An empty selection makes handOutNames return nullptr, and the count written is 0.
            result = ui().allocations().handOutNames(state.selected);
            resultCount = static_cast<int>(state.selected.size());
        },
        count, names);
}

ProError ProUIOptionmenuSelectednamesSet(const char* dialog, const char* menu, int count,
                                         const char* const* names)
{
    return menuCall(
        "ProUIOptionmenuSelectednamesSet", dialog, menu,
        [&](Component& state) {
            std::vector<std::string> selected = namesOf(count, names);
            // An empty list is accepted and clears the selection; more than one name is refused,
            // and each name must already be an option or require reports PRO_TK_E_NOT_FOUND.
            require(selected.size() <= 1, PRO_TK_BAD_INPUTS);
            for (const std::string& name : selected) require(isOption(state, name), PRO_TK_E_NOT_FOUND);
            state.selected = std::move(selected);
        },
        count, NameList{count, names});
}

ProError ProUIOptionmenuValueGet(const char* dialog, const char* menu, wchar_t** value)
{
    return menuCall(
        "ProUIOptionmenuValueGet", dialog, menu,
        [&](Component& state) {
            wchar_t*& result = output(value);
            require(!state.selected.empty(), PRO_TK_E_NOT_FOUND);
            const std::string& name = state.selected.front();
            // index is the selected name's position in names; e.g. names {"a","b"}, labels {L"A"}
            // and selection "b" give index 1, past the labels, so the name is widened char by char
            // to L"b".
            const auto index = static_cast<std::size_t>(
                std::find(state.names.begin(), state.names.end(), name) - state.names.begin());
            // An option without a label shows its name.
            const std::wstring label =
                index < state.labels.size() ? state.labels[index] : std::wstring(name.begin(), name.end());
            result = ui().allocations().handOutText(label);
        },
        value);
}

ProError ProUIOptionmenuSelectActionSet(const char* dialog, const char* menu, ProUIAction action,
                                        ProAppData appdata)
{
    return actionCall("ProUIOptionmenuSelectActionSet", dialog, menu, UiComponentKind::Optionmenu,
                      UiActionSlot::Select, action, appdata);
}

}  // extern "C"
