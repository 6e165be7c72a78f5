/*
 * Runs the Windows open-file dialog over a fixed MAX_PATH buffer, pre-filled with the proposed
 * path, filtered to image patterns, and requiring an existing file.
 */
#include "vlr_creo/Ui/ImageFileChooser.h"

#include <algorithm>
#include <array>

#include "vlr_creo/ChosenPathTooLong.h"
#include "win32/commdlg.h"
#include "win32/windows.h"

namespace vlr_creo::Ui {

namespace {

// The images the chooser offers: pairs of description and pattern, ended by
// an empty entry (the literal's own terminator).
constexpr wchar_t ImageFileFilter[] = L"Jpg\0*.JPG\0Jpeg\0*.JPEG\0Png\0*.png\0Bmp\0*.bmp\0";

}  // namespace

std::optional<std::wstring> chooseImageFile(const std::wstring& proposed)
{
    std::array<wchar_t, MAX_PATH> file{};
    // The zeroed array keeps a terminator only if the proposal is shorter than the buffer; a
    // 260-character proposal starts the chooser empty.
    if (proposed.size() < file.size()) std::copy(proposed.begin(), proposed.end(), file.begin());

    OPENFILENAMEW request{};
    request.lStructSize = sizeof(request);
    request.hwndOwner = GetActiveWindow();
    request.lpstrFile = file.data();
    request.nMaxFile = static_cast<DWORD>(file.size());
    request.lpstrFilter = ImageFileFilter;
    request.nFilterIndex = 1;
    request.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;

    // Any result other than 1 means cancel or failure; either ends in nothing.
    if (GetOpenFileNameW(&request) != 1) {
        logChosenPathTooLong(request);
        return std::nullopt;
    }
    // Forces a terminator so the string below stops inside the buffer.
    file.back() = L'\0';
    std::wstring path(file.data());
    if (path.empty()) return std::nullopt;
    return path;
}

}  // namespace vlr_creo::Ui
