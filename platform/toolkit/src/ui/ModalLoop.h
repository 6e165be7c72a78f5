// The modal loop of ProUIDialogActivate.
#pragma once

#include <string>

#include "protk/ProToolkit.h"
#include "ui/UiModel.h"

namespace protk::ui {

// Shows the dialog (its drawing areas get their post-manage notify) and
// does the operations of its script one by one until an action exits the
// dialog: then writes the exit status and returns PRO_TK_NO_ERROR. When the
// script runs out first, returns PRO_TK_E_DEADLOCK (a real user would be
// left waiting), and records that in the transcript. PRO_TK_BAD_CONTEXT
// when the dialog's loop already runs.
ProError runModalLoop(UiModel& model, const std::string& dialog, int* status);

}  // namespace protk::ui
