/*
 * Implements the shared argument checks, the grid add, layout removal and action binding that
 * dialog entry points are built from, and the call-log text for the argument kinds. Each check
 * fails through require with PRO_TK_BAD_INPUTS before the model is touched. Model work then runs
 * inside ui().withComponent, which holds the model lock and refuses an unknown dialog or a
 * component of the wrong kind.
 */
#include "ui/UiCall.h"

#include "ui/UiText.h"

namespace protk::ui {

std::string nameOf(const char* name)
{
    require(name != nullptr, PRO_TK_BAD_INPUTS);
    return name;
}

std::wstring textOf(const wchar_t* text)
{
    require(text != nullptr, PRO_TK_BAD_INPUTS);
    return text;
}

std::vector<std::string> namesOf(int count, const char* const* names)
{
    // A negative count is refused, and a null list passes only with a count of zero, which gives
    // an empty vector. Each element is then checked by nameOf, so a single null name fails the
    // whole call.
    require(count >= 0 && (count == 0 || names != nullptr), PRO_TK_BAD_INPUTS);
    std::vector<std::string> list;
    for (int i = 0; i < count; ++i) list.push_back(nameOf(names[i]));
    return list;
}

std::vector<std::wstring> textsOf(int count, const wchar_t* const* texts)
{
    require(count >= 0 && (count == 0 || texts != nullptr), PRO_TK_BAD_INPUTS);
    std::vector<std::wstring> list;
    for (int i = 0; i < count; ++i) list.push_back(textOf(texts[i]));
    return list;
}

void addOnGrid(const char* dialog, const char* parent, UiComponentKind parentKind, const char* name,
               const ProUIGridopts* grid, UiComponentKind kind)
{
    const std::string parentName = nameOf(parent);
    const std::string added = nameOf(name);
    // Both names are checked before the grid, so every null argument reports PRO_TK_BAD_INPUTS
    // before any lookup runs.
    require(grid != nullptr, PRO_TK_BAD_INPUTS);
    const ProUIGridopts& place = *grid;
    ui().withComponent(nameOf(dialog), parentName, parentKind, [&](UiDialog& found, UiComponent&) {
        Component& state = found.add(parentName, added, kind).state;
        state.placed = true;
        // The options are copied in ProUIGridopts order; the dump reads the first two entries as
        // row and column.
        state.grid = {place.row,
                      place.column,
                      place.horizontalCells,
                      place.verticalCells,
                      place.attachTop,
                      place.attachBottom,
                      place.attachLeft,
                      place.attachRight,
                      place.horizontalResize,
                      place.verticalResize,
                      place.topOffset,
                      place.bottomOffset,
                      place.leftOffset,
                      place.rightOffset};
    });
}

void removeFromLayout(const char* dialog, const char* layout, const char* name, UiComponentKind kind)
{
    const std::string layoutName = nameOf(layout);
    const std::string removed = nameOf(name);
    ui().withComponent(nameOf(dialog), layoutName, UiComponentKind::Layout,
                       [&](UiDialog& found, UiComponent&) {
                           const UiComponent& component = found.find(removed, kind);
                           // A component that exists but sits in another container is reported as
                           // PRO_TK_E_NOT_FOUND; a wrong kind fails earlier in find with
                           // PRO_TK_INVALID_TYPE.
                           require(component.state.parent == layoutName, PRO_TK_E_NOT_FOUND);
                           found.remove(removed);
                       });
}

void setAction(const char* dialog, const char* component, UiComponentKind kind, UiActionSlot slot,
               ProUIAction action, ProAppData appdata)
{
    ui().withComponent(nameOf(dialog), nameOf(component), kind, [&](UiDialog&, UiComponent& found) {
        // Replaces any earlier binding in the slot. A null action is stored too, and snapshot then
        // leaves that slot out.
        found.actions[slot] = UiActionBinding{action, appdata};
    });
}

std::string describe(const Grid& grid)
{
    if (!grid.grid) return "null";
    const ProUIGridopts& g = *grid.grid;
    const int values[] = {
        g.row,          g.column,       g.horizontalCells, g.verticalCells,    g.attachTop,
        g.attachBottom, g.attachLeft,   g.attachRight,     g.horizontalResize, g.verticalResize,
        g.topOffset,    g.bottomOffset, g.leftOffset,      g.rightOffset};
    std::string text = "{";
    // The 14 values are joined by single spaces, so a grid at row 2, column 3 starts "{2 3".
    for (std::size_t i = 0; i < 14; ++i) text += (i ? " " : "") + std::to_string(values[i]);
    return text + "}";
}

std::string describe(const NameList& list)
{
    if (!list.names) return "null";
    std::string text = "[";
    // A null entry prints as null in its place, and a non-null list with a count of zero or less
    // gives "[]".
    for (int i = 0; i < list.count; ++i)
        text += (i ? " " : "") + (list.names[i] ? quoted(list.names[i]) : "null");
    return text + "]";
}

std::string describe(const TextList& list)
{
    if (!list.texts) return "null";
    std::string text = "[";
    for (int i = 0; i < list.count; ++i) text += (i ? " " : "") + protk::describe(list.texts[i]);
    return text + "]";
}

std::string describe(const Rect& rect)
{
    if (!rect.rect) return "null";
    return "{" + std::to_string(rect.rect->x) + " " + std::to_string(rect.rect->y) + " " +
           std::to_string(rect.rect->width) + " " + std::to_string(rect.rect->height) + "}";
}

std::string describe(const Point& point)
{
    if (!point.point) return "null";
    return "{" + std::to_string(point.point->x) + " " + std::to_string(point.point->y) + "}";
}

}  // namespace protk::ui
