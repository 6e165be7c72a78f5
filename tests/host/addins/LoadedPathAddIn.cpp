// A stand-in add-in that tells which file was loaded as the add-in: its
// start writes the real path of its own library to "loaded-addin.txt" in
// the working folder and then refuses, so that the run ends there.
#include <dlfcn.h>
#include <stdlib.h>

#include <cwchar>
#include <fstream>

extern "C" __attribute__((visibility("default"))) int user_initialize_plus(int, char**, const char*,
                                                                           const char*, wchar_t*)
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&user_initialize_plus), &info) == 0 || !info.dli_fname) return -1;
    char* loaded = realpath(info.dli_fname, nullptr);
    if (!loaded) return -1;
    std::ofstream("loaded-addin.txt") << loaded;
    free(loaded);
    return -1;
}

extern "C" __attribute__((visibility("default"))) void user_terminate_plus(void)
{
}
