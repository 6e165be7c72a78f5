/*
 * Fills an OPENFILENAMEW with a MAX_PATH buffer that already holds the proposed name and with a
 * one-entry filter. It runs the save dialog owned by the active window and copies the chosen path
 * out of the buffer.
 */
#include "vlr_creo/SaveFileDialog.h"

#include <algorithm>
#include <array>

#include "vlr_creo/ChosenPathTooLong.h"
#include "win32/commdlg.h"
#include "win32/windows.h"

namespace vlr_creo {

std::wstring showSaveFileDialog(const std::wstring& fileName, const std::wstring& pattern)
{
    HWND owner = GetActiveWindow();

    std::array<wchar_t, MAX_PATH> file{};
    // A longer name is cut to MAX_PATH - 1 characters, so the zeroed last element keeps the buffer
    // terminated.
    const std::size_t length = std::min(fileName.size(), file.size() - 1);
    std::copy_n(fileName.begin(), length, file.begin());

    // One entry, description and pattern alike, ended by an empty entry.
    std::wstring filter = pattern;
    // The filter "*.png" becomes "*.png\0*.png\0\0": the inner zeros separate the fields, and the
    // final pair ends the list.
    filter.push_back(L'\0');
    filter += pattern;
    filter.push_back(L'\0');
    filter.push_back(L'\0');

    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = owner;
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFileTitle = nullptr;
    dialog.lpstrInitialDir = nullptr;
    dialog.Flags = OFN_SHOWHELP | OFN_OVERWRITEPROMPT;

    // Both cancel and failure give a result other than 1; the logging call sorts out the too-long
    // case.
    if (GetSaveFileNameW(&dialog) != 1) {
        logChosenPathTooLong(dialog);
        return std::wstring();
    }
    file.back() = L'\0';
    return std::wstring(file.data());
}

}  // namespace vlr_creo
