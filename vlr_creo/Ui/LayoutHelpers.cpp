/*
 * Builds dialog components on a layout grid. Every helper places its component with gridPlacement,
 * then sets its input type before its value or text, so the value is read in the right form. Each
 * host call goes through checkProStatus, so the first failure throws and leaves any components
 * already added in place. Callers change single fields of the returned grid record afterwards, as
 * buildLayout does with attachBottom and offsets.
 */
#include "vlr_creo/Ui/LayoutHelpers.h"

#include "protk/ProUIInputpanel.h"
#include "protk/ProUILabel.h"
#include "protk/ProUILayout.h"
#include "protk/ProUIPushbutton.h"
#include "vlr_creo/CreoException.h"

namespace vlr_creo::Ui {

ProUIGridopts gridPlacement(int row, int column)
{
    ProUIGridopts grid{};
    grid.row = row;
    grid.column = column;
    grid.horizontalCells = 1;
    grid.verticalCells = 1;
    grid.attachTop = 1;
    grid.attachBottom = 1;
    grid.attachLeft = 1;
    grid.attachRight = 1;
    grid.horizontalResize = 1;
    grid.verticalResize = 1;
    // -1 on each side is what the header calls placing without offsets.
    grid.topOffset = -1;
    grid.bottomOffset = -1;
    grid.leftOffset = -1;
    grid.rightOffset = -1;
    return grid;
}

void addLayoutInputPanel(const char* dialog, const char* layout, std::string name, std::wstring text, int row,
                         int column, int maxLength)
{
    const ProUIGridopts grid = gridPlacement(row, column);
    checkProStatus(ProUILayoutInputpanelAdd(dialog, layout, name.c_str(), &grid));
    // The wide-string type must be set before the wide text below is accepted.
    checkProStatus(ProUIInputpanelInputtypeSet(dialog, name.c_str(), PRO_UI_INPUT_WSTRING));
    checkProStatus(ProUIInputpanelWidestringSet(dialog, name.c_str(), text.c_str()));
    // Zero or negative skips the call, so the host's default length stays.
    if (maxLength > 0) checkProStatus(ProUIInputpanelMaxlenSet(dialog, name.c_str(), maxLength));
}

void addLayoutLabeledDoubleInput(const char* dialog, const char* layout, std::string name,
                                 std::wstring labelText, double value, int row, int column)
{
    // The prefix keeps the label's name apart from the input's: name "roughness" gives a label
    // "label_roughness" at (row, column) and the input "roughness" at (row, column + 1).
    const std::string labelName = "label_" + name;
    const ProUIGridopts labelGrid = gridPlacement(row, column);
    checkProStatus(ProUILayoutLabelAdd(dialog, layout, labelName.c_str(), &labelGrid));
    checkProStatus(ProUILabelTextSet(dialog, labelName.c_str(), labelText.c_str()));

    const ProUIGridopts inputGrid = gridPlacement(row, column + 1);
    checkProStatus(ProUILayoutInputpanelAdd(dialog, layout, name.c_str(), &inputGrid));
    // Double type first, so the panel holds the number and not text.
    checkProStatus(ProUIInputpanelInputtypeSet(dialog, name.c_str(), PRO_UI_INPUT_DOUBLE));
    checkProStatus(ProUIInputpanelDoubleSet(dialog, name.c_str(), value));
}

void addLayoutPushButton(const char* dialog, const char* layout, std::string name, std::wstring text, int row,
                         int column)
{
    const ProUIGridopts grid = gridPlacement(row, column);
    checkProStatus(ProUILayoutPushbuttonAdd(dialog, layout, name.c_str(), &grid));
    checkProStatus(ProUIPushbuttonTextSet(dialog, name.c_str(), text.c_str()));
}

}  // namespace vlr_creo::Ui
