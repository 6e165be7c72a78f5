#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>

#include "call/HostCall.h"
#include "win32/commdlg.h"
#include "win32api/FilterPatterns.h"

using protk::host;

namespace {

// A file request as the call log shows it: every field the chooser reads,
// so tests see what the caller asked for. Only a record the chooser can read
// is described; a malformed one may hold anything.
struct FileRequest {
    const OPENFILENAMEW* dialog;

    bool wellFormed() const
    {
        return dialog && dialog->lStructSize == sizeof(OPENFILENAMEW) && dialog->lpstrFile &&
               dialog->nMaxFile > 0;
    }
};

// "desc|pattern|..."; the filter ends at an empty entry.
std::string describeFilter(LPCWSTR filter)
{
    if (!filter) return "null";
    std::string text = "\"";
    const char* separator = "";
    for (LPCWSTR entry = filter; *entry; entry += std::wcslen(entry) + 1) {
        const std::string quoted = protk::describe(entry);
        text += separator + quoted.substr(1, quoted.size() - 2);
        separator = "|";
    }
    return text + "\"";
}

std::string hex(DWORD value)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%X", static_cast<unsigned>(value));
    return buffer;
}

// Found by the call log's argument formatting through the request's type.
std::string describe(const FileRequest& request)
{
    if (!request.wellFormed()) return "malformed";
    const OPENFILENAMEW* dialog = request.dialog;
    return "size=" + std::to_string(dialog->lStructSize) +
           ", owner=" + protk::describe(static_cast<const void*>(dialog->hwndOwner)) +
           ", filter=" + describeFilter(dialog->lpstrFilter) +
           ", filterIndex=" + std::to_string(dialog->nFilterIndex) + ", file=" +
           protk::describe(
               std::wstring(dialog->lpstrFile, wcsnlen(dialog->lpstrFile, dialog->nMaxFile)).c_str()) +
           ", maxFile=" + std::to_string(dialog->nMaxFile) +
           ", fileTitle=" + protk::describe(static_cast<const void*>(dialog->lpstrFileTitle)) +
           ", initialDir=" + protk::describe(static_cast<const void*>(dialog->lpstrInitialDir)) +
           ", flags=" + hex(dialog->Flags);
}

// A colour request as the call log shows it.
struct ColorRequest {
    const CHOOSECOLORA* dialog;

    bool wellFormed() const { return dialog && dialog->lStructSize == sizeof(CHOOSECOLORA); }
};

std::string describe(const ColorRequest& request)
{
    if (!request.wellFormed()) return "malformed";
    const CHOOSECOLORA* dialog = request.dialog;
    return "size=" + std::to_string(dialog->lStructSize) +
           ", owner=" + protk::describe(static_cast<const void*>(dialog->hwndOwner)) +
           ", color=" + hex(dialog->rgbResult) +
           ", custom=" + protk::describe(static_cast<const void*>(dialog->lpCustColors)) +
           ", flags=" + hex(dialog->Flags);
}

// Why the thread's last chooser answered 0; as Windows keeps it, per thread
// and set by every chooser call.
thread_local DWORD t_extendedError = 0;

// Writes the chosen path into the request; 0 for a cancel or a path that
// does not fit, which (as Windows does) leaves the size it needs in the
// buffer's first character.
BOOL answerFile(LPOPENFILENAMEW dialog, const std::optional<std::wstring>& answer)
{
    if (!answer) return 0;
    if (answer->size() >= dialog->nMaxFile) {
        t_extendedError = FNERR_BUFFERTOOSMALL;
        dialog->lpstrFile[0] = static_cast<WCHAR>(std::min<std::size_t>(answer->size() + 1, 0xFFFF));
        return 0;
    }
    std::copy(answer->begin(), answer->end(), dialog->lpstrFile);
    dialog->lpstrFile[answer->size()] = L'\0';
    return 1;
}

}  // namespace

extern "C" BOOL GetOpenFileNameW(LPOPENFILENAMEW dialog)
{
    t_extendedError = 0;
    const FileRequest request{dialog};
    return protk::win32Call(
        "GetOpenFileNameW", BOOL{0},
        [&]() -> BOOL {
            if (!request.wellFormed()) return 0;
            const std::optional<std::wstring> answer = host().openFileAnswers().take();
            // The user can only pick a file the filter shows.
            if (answer && !answer->empty() && !protk::filterAllows(dialog->lpstrFilter, *answer)) return 0;
            return answerFile(dialog, answer);
        },
        request);
}

extern "C" BOOL ChooseColorA(LPCHOOSECOLORA dialog)
{
    t_extendedError = 0;
    const ColorRequest request{dialog};
    return protk::win32Call(
        "ChooseColorA", BOOL{0},
        [&]() -> BOOL {
            if (!request.wellFormed()) return 0;
            const std::optional<COLORREF> answer = host().colorAnswers().take();
            if (!answer) return 0;
            dialog->rgbResult = *answer & 0x00FFFFFFu;
            return 1;
        },
        request);
}

extern "C" BOOL GetSaveFileNameW(LPOPENFILENAMEW dialog)
{
    t_extendedError = 0;
    const FileRequest request{dialog};
    return protk::win32Call(
        "GetSaveFileNameW", BOOL{0},
        [&]() -> BOOL {
            if (!request.wellFormed()) return 0;
            return answerFile(dialog, host().saveFileAnswers().take());
        },
        request);
}

extern "C" DWORD CommDlgExtendedError(void)
{
    return protk::win32Call("CommDlgExtendedError", DWORD{0}, [] { return t_extendedError; });
}
