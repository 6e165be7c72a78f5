#include "protk_testing/Win32Testing.h"
#include "call/HostCall.h"

extern "C" void Win32TestQueueSaveFileAnswer(const wchar_t* path)
{
    protk::hookCall([&] {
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
    protk::hookCall(
        [&] { protk::host().colorAnswers().queue(chosen ? std::optional<COLORREF>(color) : std::nullopt); });
}
