/*
 * Test hooks that queue canned answers for the save-file, open-file and colour dialogs of the
 * simulated host, and report how many of each are still unused.
 */
#include "protk_testing/Win32Testing.h"
#include "call/HostCall.h"

extern "C" void Win32TestQueueSaveFileAnswer(const wchar_t* path)
{
    protk::hookCall([&] {
        // A null path queues an empty answer instead of being skipped.
        protk::host().saveFileAnswers().queue(path ? std::optional<std::wstring>(path) : std::nullopt);
    });
}

extern "C" void Win32TestQueueOpenFileAnswer(const wchar_t* path)
{
    protk::hookCall([&] {
        protk::host().openFileAnswers().queue(path ? std::optional<std::wstring>(path) : std::nullopt);
    });
}

extern "C" void Win32TestQueueColorAnswer(int chosen, COLORREF color)
{
    // A zero chosen queues an empty answer, and the colour is dropped.
    protk::hookCall(
        [&] { protk::host().colorAnswers().queue(chosen ? std::optional<COLORREF>(color) : std::nullopt); });
}

extern "C" size_t Win32TestPendingSaveFileAnswers(void)
{
    return protk::hookValue(size_t{0}, [] { return protk::host().saveFileAnswers().pending(); });
}

extern "C" size_t Win32TestPendingOpenFileAnswers(void)
{
    return protk::hookValue(size_t{0}, [] { return protk::host().openFileAnswers().pending(); });
}

extern "C" size_t Win32TestPendingColorAnswers(void)
{
    return protk::hookValue(size_t{0}, [] { return protk::host().colorAnswers().pending(); });
}
