// One-call additions of ready-made components to a layout of a dialog, and
// the grid record they are placed with. None installs an action: the caller
// installs what it needs on the component name it passed.
#pragma once

#include <string>

#include "protk/ProUI.h"

namespace vlr_creo::Ui {

// One cell at (row, column), attached on all four sides, growing in both
// directions, without offsets.
ProUIGridopts gridPlacement(int row, int column);

// A wide-text input panel showing text; maxLength 0 (or less) keeps the
// host's default length.
void addLayoutInputPanel(const char* dialog, const char* layout, std::string name, std::wstring text, int row,
                         int column, int maxLength);
// A label "label_" + name showing labelText at (row, column) and a double
// input panel name showing value at (row, column + 1).
void addLayoutLabeledDoubleInput(const char* dialog, const char* layout, std::string name,
                                 std::wstring labelText, double value, int row, int column);
void addLayoutPushButton(const char* dialog, const char* layout, std::string name, std::wstring text, int row,
                         int column);

}  // namespace vlr_creo::Ui
