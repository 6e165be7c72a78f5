// The host's open-file chooser, asked for one existing image file.
#pragma once

#include <optional>
#include <string>

namespace vlr_creo::Ui {

// Opens the chooser over the active window, offering JPEG, PNG and BMP
// images and proposing `proposed` (not proposed when too long for the
// chooser's buffer). Returns the chosen path, or nothing when the user
// cancelled or chose no name; a chosen path too long for the buffer is
// logged and gives nothing.
std::optional<std::wstring> chooseImageFile(const std::wstring& proposed);

}  // namespace vlr_creo::Ui
