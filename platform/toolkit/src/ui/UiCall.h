// What the dialog entry points share: the argument checks, the model
// operations most calls are, whole entry points for the common shapes, and
// the argument kinds the call log prints. Every entry point runs through
// hostCallOn, naming the component the call is about (for a call on a
// dialog itself, the dialog) so that a failure can be injected on it:
//
//   extern "C" ProError ProUILabelTextSet(const char* dialog, const char* label, const wchar_t* text)
//   {
//       return componentCall("ProUILabelTextSet", dialog, label, UiComponentKind::Label,
//                            [&](Component& state) { state.text = textOf(text); }, text);
//   }
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "call/HostCall.h"
#include "protk/ProUI.h"
#include "ui/UiModel.h"

namespace protk::ui {

inline UiModel& ui()
{
    return host().ui();
}

// Arguments: PRO_TK_BAD_INPUTS for a null name, text or output, a negative
// count or a null list with a positive count.
std::string nameOf(const char* name);
std::wstring textOf(const wchar_t* text);
std::vector<std::string> namesOf(int count, const char* const* names);
std::vector<std::wstring> textsOf(int count, const wchar_t* const* texts);
template <class T>
T& output(T* pointer)
{
    require(pointer != nullptr, PRO_TK_BAD_INPUTS);
    return *pointer;
}

// Adds a component of `kind` on the grid of `parent` (a component of
// `parentKind`; for the dialog's own grid, the dialog).
void addOnGrid(const char* dialog, const char* parent, UiComponentKind parentKind, const char* name,
               const ProUIGridopts* grid, UiComponentKind kind);
// Removes a component of `kind` that is a child of the layout.
void removeFromLayout(const char* dialog, const char* layout, const char* name, UiComponentKind kind);

// fn(state) for the component of that kind.
template <class Fn>
decltype(auto) editComponent(const char* dialog, const char* component, UiComponentKind kind, Fn&& fn)
{
    return ui().withComponent(
        nameOf(dialog), nameOf(component), kind,
        [&](UiDialog&, UiComponent& found) -> decltype(auto) { return fn(found.state); });
}

void setAction(const char* dialog, const char* component, UiComponentKind kind, UiActionSlot slot,
               ProUIAction action, ProAppData appdata);

// A whole entry point that reads or changes one component of that kind:
// logged with (dialog, component, extra...), fn(state) as the body.
template <class Fn, class... Extra>
ProError componentCall(const char* function, const char* dialog, const char* component, UiComponentKind kind,
                       Fn&& fn, const Extra&... extra)
{
    return hostCallOn(
        function, component, [&] { editComponent(dialog, component, kind, fn); }, dialog, component,
        extra...);
}

// A whole entry point that sets an action.
inline ProError actionCall(const char* function, const char* dialog, const char* component,
                           UiComponentKind kind, UiActionSlot slot, ProUIAction action, ProAppData appdata)
{
    return hostCallOn(
        function, component, [&] { setAction(dialog, component, kind, slot, action, appdata); }, dialog,
        component, action, appdata);
}

// Argument kinds as the call log prints them.
struct Grid {
    const ProUIGridopts* grid;
};
struct NameList {
    int count;
    const char* const* names;
};
struct TextList {
    int count;
    const wchar_t* const* texts;
};
struct Rect {
    const ProUIRectangle* rect;
};
struct Point {
    const ProUIPoint* point;
};
std::string describe(const Grid& grid);
std::string describe(const NameList& list);
std::string describe(const TextList& list);
std::string describe(const Rect& rect);
std::string describe(const Point& point);

}  // namespace protk::ui
