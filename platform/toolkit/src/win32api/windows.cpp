#include "win32/windows.h"
#include "call/HostCall.h"

// The host's main frame: always active, the owner every dialog gets.
struct HWND__ {};

namespace {

HWND__ mainFrame;

}  // namespace

extern "C" HWND GetActiveWindow(void)
{
    return protk::win32Call("GetActiveWindow", HWND{nullptr}, [] { return &mainFrame; });
}
