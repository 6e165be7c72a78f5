// Placeholders for the dialog calls until the dialog model is in: every
// call reports that it is not implemented.
#include <string>
#include <vector>

#include "protk/ProUI.h"
#include "protk/ProUICheckbutton.h"
#include "protk/ProUIDialog.h"
#include "protk/ProUIDrawingarea.h"
#include "protk/ProUIInputpanel.h"
#include "protk/ProUILabel.h"
#include "protk/ProUILayout.h"
#include "protk/ProUIOptionmenu.h"
#include "protk/ProUIPushbutton.h"
#include "protk/ProUISlider.h"
#include "protk/ProUISpinbox.h"
#include "protk/ProUITable.h"
#include "protk_testing/ProHostTesting.h"
#include "protk_testing/ProUITesting.h"
#include "protk_testing/Win32Testing.h"
#include "win32/commdlg.h"

extern "C" {

// Returns PRO_TK_NOT_IMPLEMENTED without reading the array or its count, so nothing handed here is
// released. ProWstringFree does the same with its string.
ProError ProStringarrayFree(char**, int)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

ProError ProWstringFree(wchar_t*)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

// Each checkbutton call ignores its dialog and component names and keeps no state, so a later
// GetState writes nothing to its ProBoolean output.
ProError ProUICheckbuttonSet(const char*, const char*)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

ProError ProUICheckbuttonDisable(const char*, const char*)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

ProError ProUICheckbuttonGetState(const char*, const char*, ProBoolean*)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

// The action and its ProAppData are not stored, so no activate callback ever runs for the button.
ProError ProUICheckbuttonActivateActionSet(const char*, const char*, ProUIAction, ProAppData)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

// No dialog call records a dialog, so Reconfigure, TitleSet or Activate on a name just passed to
// Create also return PRO_TK_NOT_IMPLEMENTED.
ProError ProUIDialogCreate(const char*, const char*)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

ProError ProUIDialogReconfigure(const char*, int, int, int, int)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

ProError ProUIDialogStartlocationSet(const char*, int)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

ProError ProUIDialogTitleSet(const char*, const wchar_t*)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

ProError ProUIDialogCloseActionSet(const char*, ProUIAction, ProAppData)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

// The int status output keeps whatever the caller put there. A caller that ignores the returned
// error reads its own initial value.
ProError ProUIDialogActivate(const char*, int*)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

ProError ProUIDialogExit(const char*, int)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

ProError ProUIDialogDestroy(const char*)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

// The grid options are not read and no component is placed, for these adds and for the layout adds
// below.
ProError ProUIDialogLabelAdd(const char*, const char*, const ProUIGridopts*)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

ProError ProUIDialogLayoutAdd(const char*, const char*, const ProUIGridopts*)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

ProError ProUIDialogOptionmenuAdd(const char*, const char*, const ProUIGridopts*)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

ProError ProUIDialogSeparatorAdd(const char*, const char*, const ProUIGridopts*)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

// The drawing-area calls keep no colour, font style or drawn shapes, so nothing here changes what
// a picture of the area would hold.
ProError ProUIDrawingareaBackgroundcolorSet(const char*, const char*, int)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

ProError ProUIDrawingareaFgcolorSet(const char*, const char*, int)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

ProError ProUIDrawingareaFontstyleSet(const char*, const char*, int)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

ProError ProUIDrawingareaClear(const char*, const char*)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

ProError ProUIDrawingareaRectDraw(const char*, const char*, const ProUIRectangle*)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

ProError ProUIDrawingareaRectFill(const char*, const char*, const ProUIRectangle*)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

ProError ProUIDrawingareaEllipseDraw(const char*, const char*, const ProUIRectangle*)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

ProError ProUIDrawingareaEllipseFill(const char*, const char*, const ProUIRectangle*)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

ProError ProUIDrawingareaStringDraw(const char*, const char*, const ProUIPoint*, const wchar_t*)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

// The ProUIPoint output is left unwritten.
ProError ProUIDrawingareaCursorposGet(const char*, const char*, ProUIPoint*)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

ProError ProUIDrawingareaEnableTracking(const char*, const char*)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

// These action setters drop the callback and its data, so no manage, resize, update, button or
// move event reaches the application.
ProError ProUIDrawingareaPostmanagenotifyActionSet(const char*, const char*, ProUIAction, ProAppData)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

ProError ProUIDrawingareaResizeActionSet(const char*, const char*, ProUIAction, ProAppData)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

ProError ProUIDrawingareaUpdateActionSet(const char*, const char*, ProUIAction, ProAppData)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

ProError ProUIDrawingareaLbuttonarmActionSet(const char*, const char*, ProUIAction, ProAppData)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

ProError ProUIDrawingareaLbuttondisarmActionSet(const char*, const char*, ProUIAction, ProAppData)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

ProError ProUIDrawingareaLbuttondblclkActionSet(const char*, const char*, ProUIAction, ProAppData)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

ProError ProUIDrawingareaMoveActionSet(const char*, const char*, ProUIAction, ProAppData)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

// The input-panel setters keep nothing, and the getters leave their outputs untouched.
ProError ProUIInputpanelInputtypeSet(const char*, const char*, int)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

ProError ProUIInputpanelWidestringSet(const char*, const char*, const wchar_t*)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

// The wchar_t pointer output is not assigned, so no string comes back for the caller to free.
ProError ProUIInputpanelWidestringGet(const char*, const char*, wchar_t**)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

ProError ProUIInputpanelDoubleSet(const char*, const char*, double)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

ProError ProUIInputpanelDoubleGet(const char*, const char*, double*)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

ProError ProUIInputpanelIntegerSet(const char*, const char*, int)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

ProError ProUIInputpanelIntegerGet(const char*, const char*, int*)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

ProError ProUIInputpanelMaxlenSet(const char*, const char*, int)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

ProError ProUIInputpanelColumnsSet(const char*, const char*, int)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

ProError ProUIInputpanelMindoubleSet(const char*, const char*, double)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

ProError ProUIInputpanelMaxdoubleSet(const char*, const char*, double)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

ProError ProUIInputpanelDisable(const char*, const char*)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

ProError ProUIInputpanelActivateActionSet(const char*, const char*, ProUIAction, ProAppData)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

ProError ProUIInputpanelFocusoutActionSet(const char*, const char*, ProUIAction, ProAppData)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

// Label text and visibility are not kept.
ProError ProUILabelTextSet(const char*, const char*, const wchar_t*)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

ProError ProUILabelShow(const char*, const char*)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

ProError ProUILabelHide(const char*, const char*)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

// Layout adds, removals, show, hide and attachments all return PRO_TK_NOT_IMPLEMENTED without
// checking the parent or child names.
ProError ProUILayoutLayoutAdd(const char*, const char*, const char*, const ProUIGridopts*)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

ProError ProUILayoutLabelAdd(const char*, const char*, const char*, const ProUIGridopts*)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

ProError ProUILayoutCheckbuttonAdd(const char*, const char*, const char*, const ProUIGridopts*)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

ProError ProUILayoutPushbuttonAdd(const char*, const char*, const char*, const ProUIGridopts*)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

ProError ProUILayoutInputpanelAdd(const char*, const char*, const char*, const ProUIGridopts*)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

ProError ProUILayoutSliderAdd(const char*, const char*, const char*, const ProUIGridopts*)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

ProError ProUILayoutSpinboxAdd(const char*, const char*, const char*, const ProUIGridopts*)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

ProError ProUILayoutOptionmenuAdd(const char*, const char*, const char*, const ProUIGridopts*)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

ProError ProUILayoutTableAdd(const char*, const char*, const char*, const ProUIGridopts*)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

ProError ProUILayoutDrawingareaAdd(const char*, const char*, const char*, const ProUIGridopts*)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

ProError ProUILayoutTableRemove(const char*, const char*, const char*)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

ProError ProUILayoutDrawingareaRemove(const char*, const char*, const char*)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

ProError ProUILayoutMappedUnset(const char*, const char*)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

ProError ProUILayoutShow(const char*, const char*)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

ProError ProUILayoutHide(const char*, const char*)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

ProError ProUILayoutAttachLeft(const char*, const char*)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

ProError ProUILayoutAttachRight(const char*, const char*)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

// The name and label arrays are not read, whatever count is passed.
ProError ProUIOptionmenuNamesSet(const char*, const char*, int, const char* const*)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

ProError ProUIOptionmenuLabelsSet(const char*, const char*, int, const wchar_t* const*)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

ProError ProUIOptionmenuDisable(const char*, const char*)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

// Both the count and the array pointer are left unwritten.
ProError ProUIOptionmenuSelectednamesGet(const char*, const char*, int*, char***)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

ProError ProUIOptionmenuSelectednamesSet(const char*, const char*, int, const char* const*)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

ProError ProUIOptionmenuValueGet(const char*, const char*, wchar_t**)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

ProError ProUIOptionmenuSelectActionSet(const char*, const char*, ProUIAction, ProAppData)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

// Pushbutton text and its activate action are not kept.
ProError ProUIPushbuttonTextSet(const char*, const char*, const wchar_t*)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

ProError ProUIPushbuttonActivateActionSet(const char*, const char*, ProUIAction, ProAppData)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

// Slider limits and values are not kept, so IntegerGet leaves its output as it was.
ProError ProUISliderMinintegerSet(const char*, const char*, int)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

ProError ProUISliderMaxintegerSet(const char*, const char*, int)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

ProError ProUISliderIntegerSet(const char*, const char*, int)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

ProError ProUISliderIntegerGet(const char*, const char*, int*)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

ProError ProUISliderEnableTracking(const char*, const char*)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

ProError ProUISliderUpdateActionSet(const char*, const char*, ProUIAction, ProAppData)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

// Spinbox type, limits, values, format and increments are not kept, and neither getter writes its
// output.
ProError ProUISpinboxInputtypeSet(const char*, const char*, int)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

ProError ProUISpinboxMinintegerSet(const char*, const char*, int)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

ProError ProUISpinboxMaxintegerSet(const char*, const char*, int)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

ProError ProUISpinboxIntegerSet(const char*, const char*, int)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

ProError ProUISpinboxIntegerGet(const char*, const char*, int*)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

ProError ProUISpinboxMindoubleSet(const char*, const char*, double)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

ProError ProUISpinboxMaxdoubleSet(const char*, const char*, double)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

ProError ProUISpinboxDoubleSet(const char*, const char*, double)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

ProError ProUISpinboxDoubleGet(const char*, const char*, double*)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

ProError ProUISpinboxDoubleformatSet(const char*, const char*, const char*)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

ProError ProUISpinboxDoubleincrementSet(const char*, const char*, double)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

ProError ProUISpinboxFastdoubleincrementSet(const char*, const char*, double)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

ProError ProUISpinboxUpdateActionSet(const char*, const char*, ProUIAction, ProAppData)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

// Column and row inserts and deletes ignore the predecessor name, the count and the name array.
ProError ProUITableColumnsInsert(const char*, const char*, const char*, int, const char* const*)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

ProError ProUITableRowsInsert(const char*, const char*, const char*, int, const char* const*)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

ProError ProUITableColumnsDelete(const char*, const char*, int, const char* const*)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

ProError ProUITableRowsDelete(const char*, const char*, int, const char* const*)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

ProError ProUITableColumnLabelSet(const char*, const char*, const char*, const wchar_t*)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

ProError ProUITableColumnResizingFactorSet(const char*, const char*, const char*, int)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

ProError ProUITableCellLabelSet(const char*, const char*, const char*, const char*, const wchar_t*)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

// The wchar_t pointer output is left unassigned.
ProError ProUITableCellLabelGet(const char*, const char*, const char*, const char*, wchar_t**)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

ProError ProUITableSelectednamesGet(const char*, const char*, int*, char***)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

ProError ProUITableAutohighlightEnable(const char*, const char*)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

ProError ProUITableActivateActionSet(const char*, const char*, ProUIAction, ProAppData)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

ProError ProUITableInputpanelAdd(const char*, const char*, const char*)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

ProError ProUITableCheckbuttonAdd(const char*, const char*, const char*)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

ProError ProUITableOptionmenuAdd(const char*, const char*, const char*)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

ProError ProUITableLayoutAdd(const char*, const char*, const char*)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

// All seven names are ignored and no cell gets a component.
ProError ProUITableCellComponentCopy(const char*, const char*, const char*, const char*, const char*,
                                     const char*, const char*)
{
    return PRO_TK_NOT_IMPLEMENTED;
}

// Zero is the Win32 result for a dialog that was cancelled or failed. A caller therefore sees no
// file chosen, and the OPENFILENAMEW is not filled in.
BOOL GetOpenFileNameW(LPOPENFILENAMEW)
{
    return 0;
}

// Zero here likewise means no colour was picked, and the CHOOSECOLORA result is not set.
BOOL ChooseColorA(LPCHOOSECOLORA)
{
    return 0;
}

// The answer is dropped, so the next GetOpenFileNameW still returns zero. The colour answer below
// is dropped the same way.
void Win32TestQueueOpenFileAnswer(const wchar_t*)
{
}

void Win32TestQueueColorAnswer(int, COLORREF)
{
}
}

namespace protk::ui {

// Each builder from here to run returns an Operation built from empty braces, whatever target,
// text, value or coordinates it is given.
Operation toggle(std::string)
{
    return {};
}
Operation press(std::string)
{
    return {};
}
Operation type(std::string, std::wstring)
{
    return {};
}
Operation focusOut(std::string)
{
    return {};
}
Operation enter(std::string)
{
    return {};
}
Operation slide(std::string, int)
{
    return {};
}
Operation spin(std::string, int)
{
    return {};
}
Operation spin(std::string, double)
{
    return {};
}
Operation choose(std::string, std::string)
{
    return {};
}
Operation activateCells(std::string, std::vector<std::pair<std::string, std::string>>)
{
    return {};
}
Operation close()
{
    return {};
}
Operation arm(std::string, int, int)
{
    return {};
}
Operation disarm(std::string, int, int)
{
    return {};
}
Operation move(std::string, int, int)
{
    return {};
}
Operation doubleClick(std::string, int, int)
{
    return {};
}
Operation resize(std::string, int, int)
{
    return {};
}
// The function is not kept and never called.
Operation run(std::function<void()>)
{
    return {};
}
// Returns its argument unchanged.
Operation forced(Operation operation)
{
    return operation;
}
// Gives the empty string for every Outcome.
const char* outcomeName(Outcome)
{
    return "";
}
// Operations passed here are discarded, so pending reports 0 for any dialog.
void queue(const std::string&, std::vector<Operation>)
{
}
std::size_t pending(const std::string&)
{
    return 0;
}
// Nothing runs, and every dialog and operation gets Outcome::NotFound.
Outcome perform(const std::string&, const Operation&)
{
    return Outcome::NotFound;
}
std::vector<std::string> operationLog()
{
    return {};
}
// describe, dialogs, dump, svg and colorText each return an empty result.
std::string describe(const DrawCall&)
{
    return {};
}
std::vector<std::string> dialogs()
{
    return {};
}
// exists is false and component is nullopt for every name, so no dialog is ever found.
bool exists(const std::string&)
{
    return false;
}
std::optional<Component> component(const std::string&, const std::string&)
{
    return std::nullopt;
}
std::string dump(const std::string&)
{
    return {};
}
std::string svg(const std::string&, const std::string&)
{
    return {};
}
std::string colorText(int)
{
    return {};
}
// Returns an Allocations built from empty braces.
Allocations allocations()
{
    return {};
}

}  // namespace protk::ui
