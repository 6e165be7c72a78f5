// A stand-in add-in whose start never returns, for the host program's time
// limit.
#include <unistd.h>

#include <cwchar>

extern "C" __attribute__((visibility("default"))) int user_initialize_plus(int, char**, const char*,
                                                                           const char*, wchar_t*)
{
    for (;;) pause();
}

extern "C" __attribute__((visibility("default"))) void user_terminate_plus(void)
{
}
