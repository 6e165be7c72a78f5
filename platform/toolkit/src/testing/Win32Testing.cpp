#include "protk_testing/Win32Testing.h"
#include "call/HostCall.h"

extern "C" void Win32TestQueueSaveFileAnswer(const wchar_t* path)
{
    protk::hookCall([&] {
        protk::host().saveFileAnswers().queue(path ? std::optional<std::wstring>(path) : std::nullopt);
    });
}
