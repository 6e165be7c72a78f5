/*
 * Wraps one host dialog for the lifetime of a RenderDialog. The constructor creates, sizes and
 * titles the dialog, and the destructor destroys it. The add helpers place components on grid
 * cells through gridAt, and each host status goes through checkProStatus. The select helpers set
 * and read option menus. setCloseAction and setSelectFileAction register the object's own address
 * as the actions' application data, so the object must outlive the dialog. runModal then blocks
 * until closeAction exits the dialog.
 */
#include "vlr_creo/Ui/RenderDialog.h"

#include <utility>

#include "protk/ProUICheckbutton.h"
#include "protk/ProUIDialog.h"
#include "protk/ProUIInputpanel.h"
#include "protk/ProUILabel.h"
#include "protk/ProUILayout.h"
#include "protk/ProUIOptionmenu.h"
#include "protk/ProUIPushbutton.h"
#include "protk/ProUISlider.h"
#include "protk/ProUISpinbox.h"
#include "vlr_creo/CreoException.h"
#include "vlr_creo/Log.h"
#include "vlr_creo/Ui/HostAction.h"
#include "vlr_creo/Ui/HostStringArray.h"
#include "vlr_creo/Ui/ImageFileChooser.h"
#include "vlr_creo/Ui/LayoutHelpers.h"

namespace vlr_creo::Ui {

namespace {

// The record most components are placed with: the layout helpers' one
// growing cell, but attached only at the top, left and right, 5 pixels
// below the row above and right of the column before. Each operation
// changes what differs from it.
ProUIGridopts gridAt(int row, int column)
{
    ProUIGridopts grid = gridPlacement(row, column);
    grid.attachBottom = 0;
    grid.topOffset = 5;
    grid.leftOffset = 5;
    return grid;
}

}  // namespace

RenderDialog::RenderDialog(const char* dialogName, int width, int height, const wchar_t* title)
    : m_dialog(dialogName)
{
    // Creation comes before the try, so a dialog that was never created is never destroyed.
    checkProStatus(ProUIDialogCreate(m_dialog, nullptr));
    try {
        checkProStatus(ProUIDialogReconfigure(m_dialog, 0, 0, width, height));
        checkProStatus(ProUIDialogTitleSet(m_dialog, title));
    } catch (...) {
        // No destructor runs for a constructor that throws.
        destroyDialog();
        // The caller still sees the original failure; the cleanup only keeps the half-built dialog
        // from staying with the host.
        throw;
    }
}

RenderDialog::~RenderDialog()
{
    destroyDialog();
}

void RenderDialog::destroyDialog() noexcept
{
    // The destructor and the constructor's failure path both call this. It therefore reports a
    // failed destroy in the log instead of throwing.
    const int status = ProUIDialogDestroy(m_dialog);
    if (status == PRO_TK_NO_ERROR) return;
    try {
        // Building the message allocates and may throw, which the noexcept signature can't let
        // escape.
        logError(std::string("Can't destroy dialog ") + m_dialog + ": " + ProToolkitErrorName(status));
    } catch (...) {
        // Out of memory for the record: nothing more to do here.
    }
}

void RenderDialog::closeAction(const char* dialog, const char*, ProAppData appdata)
{
    // Exits with whatever m_status holds when the user closes the dialog. The dialog name comes
    // from the host, not from m_dialog.
    runHostAction<RenderDialog>(
        appdata, [&](RenderDialog& self) { checkProStatus(ProUIDialogExit(dialog, self.m_status)); });
}

void RenderDialog::selectFileAction(const char*, const char* component, ProAppData appdata)
{
    runHostAction<RenderDialog>(appdata, [&](RenderDialog& self) {
        // The chooser opens with no starting path. A cancelled choice gives no path, and then
        // onFileSelected is not called.
        auto path = chooseImageFile(std::wstring());
        if (!path) return;
        // A null component name becomes an empty string, because a std::string can't be built from
        // a null pointer.
        self.onFileSelected(component ? component : "", std::move(*path));
    });
}

void RenderDialog::setCloseAction()
{
    // Registered as a RenderDialog, the type closeAction takes it back as.
    checkProStatus(ProUIDialogCloseActionSet(m_dialog, closeAction, this));
}

void RenderDialog::setSelectFileAction(const char* buttonName)
{
    // As with the close action, the RenderDialog pointer is what selectFileAction casts the
    // application data back to.
    checkProStatus(ProUIPushbuttonActivateActionSet(m_dialog, buttonName, selectFileAction, this));
}

void RenderDialog::runModal()
{
    // Blocks until the dialog is exited; the exit status is written into m_status.
    checkProStatus(ProUIDialogActivate(m_dialog, &m_status));
}

void RenderDialog::addLabel(int row, int column, const char* labelName, const wchar_t* text)
{
    ProUIGridopts grid = gridAt(row, column);
    // The label keeps its height instead of stretching with its row.
    grid.verticalResize = 0;
    checkProStatus(ProUIDialogLabelAdd(m_dialog, labelName, &grid));
    checkProStatus(ProUILabelTextSet(m_dialog, labelName, text));
}

void RenderDialog::addLayout(int row, int column, const char* layoutName)
{
    ProUIGridopts grid = gridAt(row, column);
    // The layout itself sits flush in its cell; the components inside it carry the 5-pixel
    // offsets.
    grid.topOffset = 0;
    grid.leftOffset = 0;
    checkProStatus(ProUIDialogLayoutAdd(m_dialog, layoutName, &grid));
    checkProStatus(ProUILayoutMappedUnset(m_dialog, layoutName));
}

void RenderDialog::addCheckButton(int row, int column, const char* layoutName, const char* checkButtonName,
                                  const char* labelName, const wchar_t* text, bool createLayout, bool isSet,
                                  bool disabled)
{
    // With createLayout, the given cell holds a new layout, and the button and label go to its
    // cells (0,0) and (0,1). Without it, layoutName must already exist and the given cell is
    // inside it.
    if (createLayout) {
        addLayout(row, column, layoutName);
        row = 0;
        column = 0;
    }

    ProUIGridopts buttonGrid = gridAt(row, column);
    // With neither top nor bottom attached, the button is not pinned to the top or bottom edge of
    // its cell.
    buttonGrid.attachTop = 0;
    checkProStatus(ProUILayoutCheckbuttonAdd(m_dialog, layoutName, checkButtonName, &buttonGrid));
    if (isSet) checkProStatus(ProUICheckbuttonSet(m_dialog, checkButtonName));
    if (disabled) checkProStatus(ProUICheckbuttonDisable(m_dialog, checkButtonName));

    ProUIGridopts labelGrid = gridAt(row, column + 1);
    labelGrid.attachTop = 0;
    // The label sits 2 pixels after its button instead of the usual 5, so the pair reads as one
    // control.
    labelGrid.leftOffset = 2;
    checkProStatus(ProUILayoutLabelAdd(m_dialog, layoutName, labelName, &labelGrid));
    checkProStatus(ProUILabelTextSet(m_dialog, labelName, text));
}

void RenderDialog::addInputWithButton(int row, int column, const char* layoutName, const char* inputName,
                                      const wchar_t* text, const char* buttonName, const wchar_t* buttonText,
                                      int maxLength)
{
    // Each input gets a layout of its own at the given cell. The input fills the layout's cell
    // (0,0), and the button takes (0,1).
    addLayout(row, column, layoutName);

    ProUIGridopts inputGrid = gridAt(0, 0);
    checkProStatus(ProUILayoutInputpanelAdd(m_dialog, layoutName, inputName, &inputGrid));
    checkProStatus(ProUIInputpanelInputtypeSet(m_dialog, inputName, PRO_UI_INPUT_WSTRING));
    checkProStatus(ProUIInputpanelWidestringSet(m_dialog, inputName, text));
    // A maxLength of zero or less sets no limit of its own and leaves the host's default.
    if (maxLength > 0) checkProStatus(ProUIInputpanelMaxlenSet(m_dialog, inputName, maxLength));

    ProUIGridopts buttonGrid = gridAt(0, 1);
    // The button touches the input and keeps 5 pixels of space on its right instead.
    buttonGrid.leftOffset = 0;
    buttonGrid.rightOffset = 5;
    checkProStatus(ProUILayoutPushbuttonAdd(m_dialog, layoutName, buttonName, &buttonGrid));
    checkProStatus(ProUIPushbuttonTextSet(m_dialog, buttonName, buttonText));
}

void RenderDialog::addInput(int row, int column, const char* layoutName, const char* inputName,
                            const wchar_t* text, bool disabled)
{
    addLayout(row, column, layoutName);

    ProUIGridopts grid = gridAt(0, 0);
    checkProStatus(ProUILayoutInputpanelAdd(m_dialog, layoutName, inputName, &grid));
    checkProStatus(ProUIInputpanelInputtypeSet(m_dialog, inputName, PRO_UI_INPUT_WSTRING));
    checkProStatus(ProUIInputpanelWidestringSet(m_dialog, inputName, text));
    // A disabled input still shows text, which can be set here but not edited by the user.
    if (disabled) checkProStatus(ProUIInputpanelDisable(m_dialog, inputName));
}

void RenderDialog::addLayoutLabel(int row, int column, const char* layoutName, const char* labelName,
                                  const wchar_t* text, bool attachTop)
{
    ProUIGridopts grid = gridAt(row, column);
    // When attachTop is false, the label is attached at neither the top nor the bottom.
    grid.attachTop = attachTop ? 1 : 0;
    grid.verticalResize = 0;
    checkProStatus(ProUILayoutLabelAdd(m_dialog, layoutName, labelName, &grid));
    checkProStatus(ProUILabelTextSet(m_dialog, labelName, text));
}

void RenderDialog::addSlider(int row, int column, int min, int max, const char* layoutName,
                             const char* sliderName)
{
    ProUIGridopts grid = gridAt(row, column);
    checkProStatus(ProUILayoutSliderAdd(m_dialog, layoutName, sliderName, &grid));
    checkProStatus(ProUISliderMinintegerSet(m_dialog, sliderName, min));
    checkProStatus(ProUISliderMaxintegerSet(m_dialog, sliderName, max));
}

void RenderDialog::addSpinBox(int row, int column, int min, int max, int value, const char* layoutName,
                              const char* spinBoxName, int rightOffset)
{
    ProUIGridopts grid = gridAt(row, column);
    // The caller picks the right margin, for example to line the spin box up with components
    // beside it.
    grid.rightOffset = rightOffset;
    checkProStatus(ProUILayoutSpinboxAdd(m_dialog, layoutName, spinBoxName, &grid));
    checkProStatus(ProUISpinboxMinintegerSet(m_dialog, spinBoxName, min));
    checkProStatus(ProUISpinboxMaxintegerSet(m_dialog, spinBoxName, max));
    checkProStatus(ProUISpinboxIntegerSet(m_dialog, spinBoxName, value));
}

void RenderDialog::addOptionMenu(int row, int column, const char* menuName, int count,
                                 const char* const* names, const wchar_t* const* labels, bool disabled)
{
    ProUIGridopts grid = gridAt(row, column);
    grid.rightOffset = 5;
    checkProStatus(ProUIDialogOptionmenuAdd(m_dialog, menuName, &grid));
    // Both names and labels must hold count entries. selectedOption and selectOption work with the
    // names, while the user sees the labels.
    checkProStatus(ProUIOptionmenuNamesSet(m_dialog, menuName, count, names));
    checkProStatus(ProUIOptionmenuLabelsSet(m_dialog, menuName, count, labels));
    if (disabled) checkProStatus(ProUIOptionmenuDisable(m_dialog, menuName));
}

void RenderDialog::addSeparator(int row, const char* separatorName)
{
    // The separator starts at column 0 with no left margin.
    ProUIGridopts grid = gridAt(row, 0);
    grid.leftOffset = 0;
    checkProStatus(ProUIDialogSeparatorAdd(m_dialog, separatorName, &grid));
}

std::string RenderDialog::selectedOption(const char* menuName) const
{
    HostStringArray selections;
    checkProStatus(ProUIOptionmenuSelectednamesGet(m_dialog, menuName, selections.countOutput(),
                                                   selections.arrayOutput()));
    // Returns an empty string when nothing is selected; of several selections, only the first is
    // returned.
    return selections.empty() ? std::string() : selections.at(0);
}

void RenderDialog::selectOption(const char* menuName, const std::string& optionName)
{
    // The pointer stays valid because optionName outlives this call.
    const char* names[] = {optionName.c_str()};
    checkProStatus(ProUIOptionmenuSelectednamesSet(m_dialog, menuName, 1, names));
}

void RenderDialog::setLabelVisible(bool visible, const char* labelName)
{
    // The single status check covers whichever call the flag chose.
    checkProStatus(visible ? ProUILabelShow(m_dialog, labelName) : ProUILabelHide(m_dialog, labelName));
}

void RenderDialog::setLayoutVisible(bool visible, const char* layoutName)
{
    checkProStatus(visible ? ProUILayoutShow(m_dialog, layoutName) : ProUILayoutHide(m_dialog, layoutName));
}

}  // namespace vlr_creo::Ui
