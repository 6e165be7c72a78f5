// The text dump of a dialog: one component a line, indented by depth, with
// what the component shows, for tests and for people reading what the
// application built.
#pragma once

#include <string>

#include "ui/UiDialog.h"

namespace protk::ui {

std::string dumpDialog(const UiDialog& dialog);

}  // namespace protk::ui
