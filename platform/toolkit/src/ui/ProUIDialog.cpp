/*
 * Dialog entry points of the simulated UI. Each wraps its body in hostCallOn with the function
 * name, the name the call is made on and the raw arguments. editDialog changes the dialog's own
 * component state by name. A dialog is created, configured and filled with components.
 * ProUIDialogActivate then runs the modal loop until an action calls ProUIDialogExit, and
 * ProUIDialogDestroy removes the dialog.
 */
#include "protk/ProUIDialog.h"

#include "ui/ModalLoop.h"
#include "ui/UiCall.h"

using namespace protk::ui;
using protk::hostCallOn;

namespace {

// Edits found.self().state, the component record of the dialog itself, under withDialog.
void editDialog(const char* dialog, const std::function<void(Component&)>& fn)
{
    ui().withDialog(nameOf(dialog), [&](UiDialog& found) { fn(found.self().state); });
}

}  // namespace

extern "C" {

ProError ProUIDialogCreate(const char* dialog, const char* resource)
{
    return hostCallOn(
        "ProUIDialogCreate", dialog,
        [&] {
            // The name is resolved before the resource check, so a bad name is reported ahead of a
            // resource.
            const std::string name = nameOf(dialog);
            // Only dialogs without a resource can be built; any non-null resource fails with
            // PRO_TK_CANT_OPEN.
            protk::require(resource == nullptr, PRO_TK_CANT_OPEN);
            ui().createDialog(name);
        },
        dialog, resource);
}

ProError ProUIDialogReconfigure(const char* dialog, int x, int y, int width, int height)
{
    return hostCallOn(
        "ProUIDialogReconfigure", dialog,
        [&] {
            // Negative sizes are rejected, but x and y may be negative.
            protk::require(width >= 0 && height >= 0, PRO_TK_BAD_INPUTS);
            editDialog(dialog, [&](Component& state) {
                state.x = x;
                state.y = y;
                state.width = width;
                state.height = height;
            });
        },
        dialog, x, y, width, height);
}

ProError ProUIDialogStartlocationSet(const char* dialog, int location)
{
    return hostCallOn(
        "ProUIDialogStartlocationSet", dialog,
        [&] {
            // The location must lie in the inclusive range from PRO_UI_START_DEFAULT to
            // PRO_UI_START_CENTER.
            protk::require(location >= PRO_UI_START_DEFAULT && location <= PRO_UI_START_CENTER,
                           PRO_TK_BAD_INPUTS);
            editDialog(dialog, [&](Component& state) { state.startLocation = location; });
        },
        dialog, location);
}

ProError ProUIDialogTitleSet(const char* dialog, const wchar_t* title)
{
    return hostCallOn(
        "ProUIDialogTitleSet", dialog,
        [&] {
            // The title is converted before the dialog is looked up.
            const std::wstring text = textOf(title);
            editDialog(dialog, [&](Component& state) { state.text = text; });
        },
        dialog, title);
}

ProError ProUIDialogCloseActionSet(const char* dialog, ProUIAction action, ProAppData appdata)
{
    // The dialog name is used both as the dialog and as the component, which binds the Close slot
    // of the dialog itself.
    return hostCallOn(
        "ProUIDialogCloseActionSet", dialog,
        [&] { setAction(dialog, dialog, UiComponentKind::Dialog, UiActionSlot::Close, action, appdata); },
        dialog, action, appdata);
}

ProError ProUIDialogActivate(const char* dialog, int* status)
{
    // Returns the loop's result, such as PRO_TK_E_DEADLOCK when the script runs out before an
    // exit.
    return hostCallOn(
        "ProUIDialogActivate", dialog, [&] { return runModalLoop(ui(), nameOf(dialog), status); }, dialog,
        status);
}

ProError ProUIDialogExit(const char* dialog, int status)
{
    // Only records the exit request and status. The running loop sees it at its next check, after
    // the current action returns.
    return hostCallOn(
        "ProUIDialogExit", dialog,
        [&] { ui().withDialog(nameOf(dialog), [&](UiDialog& found) { found.requestExit(status); }); }, dialog,
        status);
}

ProError ProUIDialogDestroy(const char* dialog)
{
    return hostCallOn(
        "ProUIDialogDestroy", dialog, [&] { ui().destroyDialog(nameOf(dialog)); }, dialog);
}

ProError ProUIDialogLabelAdd(const char* dialog, const char* label, const ProUIGridopts* grid)
{
    // The call is made on the new label's name, and the grid options are passed on wrapped in
    // Grid.
    return hostCallOn(
        "ProUIDialogLabelAdd", label,
        [&] { addOnGrid(dialog, dialog, UiComponentKind::Dialog, label, grid, UiComponentKind::Label); },
        dialog, label, Grid{grid});
}

ProError ProUIDialogLayoutAdd(const char* dialog, const char* layout, const ProUIGridopts* grid)
{
    return hostCallOn(
        "ProUIDialogLayoutAdd", layout,
        [&] { addOnGrid(dialog, dialog, UiComponentKind::Dialog, layout, grid, UiComponentKind::Layout); },
        dialog, layout, Grid{grid});
}

ProError ProUIDialogOptionmenuAdd(const char* dialog, const char* menu, const ProUIGridopts* grid)
{
    return hostCallOn(
        "ProUIDialogOptionmenuAdd", menu,
        [&] { addOnGrid(dialog, dialog, UiComponentKind::Dialog, menu, grid, UiComponentKind::Optionmenu); },
        dialog, menu, Grid{grid});
}

ProError ProUIDialogSeparatorAdd(const char* dialog, const char* separator, const ProUIGridopts* grid)
{
    return hostCallOn(
        "ProUIDialogSeparatorAdd", separator,
        [&] {
            addOnGrid(dialog, dialog, UiComponentKind::Dialog, separator, grid, UiComponentKind::Separator);
        },
        dialog, separator, Grid{grid});
}

}  // extern "C"
