/*
 * Builds and edits layout containers in a dialog. Every Add function goes through addToLayout,
 * which runs addOnGrid under hostCallOn with the parent's kind fixed as Layout and the child's
 * kind chosen by the caller; nesting a layout is the Layout case of the same path. Removal of
 * tables and drawing areas calls removeFromLayout under hostCallOn in the same way. The remaining
 * functions only change flags on the layout's own Component through editLayout.
 */
#include "protk/ProUILayout.h"

#include "ui/UiCall.h"

using namespace protk::ui;
using protk::hostCallOn;

namespace {

// hostCallOn is given the child name as the component it acts on, followed by dialog, layout,
// child and a Grid wrapping the options; addOnGrid always receives the parent as
// UiComponentKind::Layout and the child as kind.
ProError addToLayout(const char* function, const char* dialog, const char* layout, const char* name,
                     const ProUIGridopts* grid, UiComponentKind kind)
{
    return hostCallOn(
        function, name, [&] { addOnGrid(dialog, layout, UiComponentKind::Layout, name, grid, kind); }, dialog,
        layout, name, Grid{grid});
}

// Wraps componentCall with the Layout kind and no extra arguments, for the flag-setting calls
// below.
template <class Fn>
ProError editLayout(const char* function, const char* dialog, const char* layout, Fn&& fn)
{
    return componentCall(function, dialog, layout, UiComponentKind::Layout, fn);
}

}  // namespace

extern "C" {

ProError ProUILayoutLayoutAdd(const char* dialog, const char* parent, const char* layout,
                              const ProUIGridopts* grid)
{
    // Here the caller's parent fills the layout slot and the new layout's name fills the child
    // slot, so the parent is looked up as a Layout like any other.
    return addToLayout("ProUILayoutLayoutAdd", dialog, parent, layout, grid, UiComponentKind::Layout);
}

ProError ProUILayoutLabelAdd(const char* dialog, const char* layout, const char* label,
                             const ProUIGridopts* grid)
{
    return addToLayout("ProUILayoutLabelAdd", dialog, layout, label, grid, UiComponentKind::Label);
}

ProError ProUILayoutCheckbuttonAdd(const char* dialog, const char* layout, const char* checkbutton,
                                   const ProUIGridopts* grid)
{
    return addToLayout("ProUILayoutCheckbuttonAdd", dialog, layout, checkbutton, grid,
                       UiComponentKind::Checkbutton);
}

ProError ProUILayoutPushbuttonAdd(const char* dialog, const char* layout, const char* pushbutton,
                                  const ProUIGridopts* grid)
{
    return addToLayout("ProUILayoutPushbuttonAdd", dialog, layout, pushbutton, grid,
                       UiComponentKind::Pushbutton);
}

ProError ProUILayoutInputpanelAdd(const char* dialog, const char* layout, const char* inputpanel,
                                  const ProUIGridopts* grid)
{
    return addToLayout("ProUILayoutInputpanelAdd", dialog, layout, inputpanel, grid,
                       UiComponentKind::Inputpanel);
}

ProError ProUILayoutSliderAdd(const char* dialog, const char* layout, const char* slider,
                              const ProUIGridopts* grid)
{
    return addToLayout("ProUILayoutSliderAdd", dialog, layout, slider, grid, UiComponentKind::Slider);
}

ProError ProUILayoutSpinboxAdd(const char* dialog, const char* layout, const char* spinbox,
                               const ProUIGridopts* grid)
{
    return addToLayout("ProUILayoutSpinboxAdd", dialog, layout, spinbox, grid, UiComponentKind::Spinbox);
}

ProError ProUILayoutOptionmenuAdd(const char* dialog, const char* layout, const char* menu,
                                  const ProUIGridopts* grid)
{
    return addToLayout("ProUILayoutOptionmenuAdd", dialog, layout, menu, grid, UiComponentKind::Optionmenu);
}

ProError ProUILayoutTableAdd(const char* dialog, const char* layout, const char* table,
                             const ProUIGridopts* grid)
{
    return addToLayout("ProUILayoutTableAdd", dialog, layout, table, grid, UiComponentKind::Table);
}

ProError ProUILayoutDrawingareaAdd(const char* dialog, const char* layout, const char* area,
                                   const ProUIGridopts* grid)
{
    return addToLayout("ProUILayoutDrawingareaAdd", dialog, layout, area, grid, UiComponentKind::Drawingarea);
}

// Removal exists only for tables and drawing areas; the kind passed to removeFromLayout describes
// the child being removed, not the layout.
ProError ProUILayoutTableRemove(const char* dialog, const char* layout, const char* table)
{
    return hostCallOn(
        "ProUILayoutTableRemove", table,
        [&] { removeFromLayout(dialog, layout, table, UiComponentKind::Table); }, dialog, layout, table);
}

ProError ProUILayoutDrawingareaRemove(const char* dialog, const char* layout, const char* area)
{
    return hostCallOn(
        "ProUILayoutDrawingareaRemove", area,
        [&] { removeFromLayout(dialog, layout, area, UiComponentKind::Drawingarea); }, dialog, layout, area);
}

ProError ProUILayoutMappedUnset(const char* dialog, const char* layout)
{
    // Clears mapped; no function in this file sets it back to true.
    return editLayout("ProUILayoutMappedUnset", dialog, layout,
                      [](Component& state) { state.mapped = false; });
}

ProError ProUILayoutShow(const char* dialog, const char* layout)
{
    return editLayout("ProUILayoutShow", dialog, layout, [](Component& state) { state.visible = true; });
}

ProError ProUILayoutHide(const char* dialog, const char* layout)
{
    return editLayout("ProUILayoutHide", dialog, layout, [](Component& state) { state.visible = false; });
}

ProError ProUILayoutAttachLeft(const char* dialog, const char* layout)
{
    // The attach flags are only ever set to true here; this file has no call that clears them.
    return editLayout("ProUILayoutAttachLeft", dialog, layout,
                      [](Component& state) { state.attachLeft = true; });
}

ProError ProUILayoutAttachRight(const char* dialog, const char* layout)
{
    return editLayout("ProUILayoutAttachRight", dialog, layout,
                      [](Component& state) { state.attachRight = true; });
}

}  // extern "C"
