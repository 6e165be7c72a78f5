// The exported start-up entries the host looks for in a TOOLKIT application
// library; they hand over to the application's own entries.
#include "protk/ProToolkitDll.h"

extern "C" int user_initialize_plus(int argc, char** argv, const char* version, const char* build,
                                    wchar_t* errorText)
{
    return user_initialize(argc, argv, version, build, errorText);
}

extern "C" void user_terminate_plus(void)
{
    user_terminate();
}
