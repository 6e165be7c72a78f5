/*
 * Emulates the Win32 save-file dialog and active window for the headless host, and defines the
 * DialogState queue of scripted answers. GetSaveFileNameW logs a description of the request, then
 * takes the next queued answer and writes it into the caller's file buffer; an empty queue or a
 * null entry acts as a cancel. Tests queue answers through Win32TestQueueSaveFileAnswer before the
 * add-in opens the dialog.
 */
#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>

#include "DialogState.h"
#include "HostState.h"
#include "win32/Win32Testing.h"
#include "win32/commdlg.h"
#include "win32/windows.h"

using protk::describe;
using protk::DialogState;
using protk::HostState;

namespace protk {

DialogState& DialogState::instance()
{
    // A function-local static, so the queue is created on first use.
    static DialogState state;
    return state;
}

void DialogState::queueSaveFileAnswer(std::optional<std::wstring> path)
{
    std::lock_guard lock(m_mutex);
    m_saveFileAnswers.push_back(std::move(path));
}

std::optional<std::wstring> DialogState::takeSaveFileAnswer()
{
    std::lock_guard lock(m_mutex);
    if (m_saveFileAnswers.empty()) return std::nullopt;
    std::optional<std::wstring> answer = std::move(m_saveFileAnswers.front());
    m_saveFileAnswers.pop_front();
    return answer;
}

void DialogState::reset()
{
    std::lock_guard lock(m_mutex);
    m_saveFileAnswers.clear();
}

}  // namespace protk

// The host's main frame: the owner every dialog gets.
struct HWND__ {};

namespace {

// GetActiveWindow returns this object's address, so the handle it gives is non-null and the same
// on every call.
HWND__ mainFrame;

// "desc|pattern|..." for the call log; the filter ends at an empty entry.
std::string describeFilter(LPCWSTR filter)
{
    if (!filter) return "null";
    std::string text = "\"";
    const char* separator = "";
    // Each entry is a null-terminated string and the list ends at an empty one; for example,
    // L"Text\0*.txt\0\0" is logged as "Text|*.txt".
    for (LPCWSTR entry = filter; *entry; entry += std::wcslen(entry) + 1) {
        const std::string quoted = describe(entry);
        // Strips the quotes that describe adds around each entry.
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

// Every field the dialog reads, so tests see what the caller asked for.
std::string describeRequest(const OPENFILENAMEW* dialog)
{
    if (!dialog) return "GetSaveFileNameW(null)";
    // The file buffer is read for at most nMaxFile characters, since its initial contents need not
    // be terminated within it.
    return "GetSaveFileNameW(size=" + std::to_string(dialog->lStructSize) +
           ", owner=" + describe(static_cast<const void*>(dialog->hwndOwner)) +
           ", filter=" + describeFilter(dialog->lpstrFilter) +
           ", filterIndex=" + std::to_string(dialog->nFilterIndex) + ", file=" +
           describe(std::wstring(dialog->lpstrFile, wcsnlen(dialog->lpstrFile, dialog->nMaxFile)).c_str()) +
           ", maxFile=" + std::to_string(dialog->nMaxFile) +
           ", fileTitle=" + describe(static_cast<const void*>(dialog->lpstrFileTitle)) +
           ", initialDir=" + describe(static_cast<const void*>(dialog->lpstrInitialDir)) +
           ", flags=" + hex(dialog->Flags) + ")";
}

}  // namespace

extern "C" HWND GetActiveWindow(void)
{
    HostState::instance().beginCall("GetActiveWindow", "GetActiveWindow()");
    return &mainFrame;
}

extern "C" BOOL GetSaveFileNameW(LPOPENFILENAMEW dialog)
{
    // Only a record the dialog can read is described: a malformed one may
    // hold anything.
    const bool wellFormed =
        dialog && dialog->lStructSize == sizeof(OPENFILENAMEW) && dialog->lpstrFile && dialog->nMaxFile > 0;
    if (HostState::instance().beginCall("GetSaveFileNameW", wellFormed
                                                                ? describeRequest(dialog)
                                                                : std::string("GetSaveFileNameW(malformed)")))
        return 0;
    // A malformed record is refused even when no failure is injected, and nothing is written to
    // it.
    if (!wellFormed) return 0;
    const std::optional<std::wstring> answer = DialogState::instance().takeSaveFileAnswer();
    // An answer must fit with its terminator: with nMaxFile 8, a 7-character path is copied, while
    // an 8-character one returns 0 like a cancel.
    if (!answer || answer->size() >= dialog->nMaxFile) return 0;
    std::copy(answer->begin(), answer->end(), dialog->lpstrFile);
    dialog->lpstrFile[answer->size()] = L'\0';
    return 1;
}

extern "C" void Win32TestQueueSaveFileAnswer(const wchar_t* path)
{
    // A null path queues a cancel.
    DialogState::instance().queueSaveFileAnswer(path ? std::optional<std::wstring>(path) : std::nullopt);
}
