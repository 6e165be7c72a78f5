// The system's modal save-file dialog.
#pragma once

#include <string>

namespace vlr_creo {

// Proposes fileName and offers the one filter pattern; the chosen path, or
// empty when the user cancels (or the dialog fails). A chosen path too long
// for the dialog's buffer is logged and gives empty.
std::wstring showSaveFileDialog(const std::wstring& fileName, const std::wstring& pattern);

}  // namespace vlr_creo
