// The user's operations on a dialog: each changes what the component shows
// as the user would, then runs the component's action, outside the model's
// lock, as the host does.
#pragma once

#include <string>

#include "protk_testing/ProUITesting.h"
#include "ui/UiModel.h"

namespace protk::ui {

// Does the operation and records it, with its outcome, in the transcript.
Outcome performOperation(UiModel& model, const std::string& dialog, const Operation& operation);

// Runs an action as the host does; false (and a transcript line) when it let
// an exception out.
bool runAction(UiModel& model, const std::string& dialog, const std::string& component,
               const UiActionBinding& binding, const std::string& what);

// "press(SettingsDialog, Close)".
std::string describeOperation(const std::string& dialog, const Operation& operation);

}  // namespace protk::ui
