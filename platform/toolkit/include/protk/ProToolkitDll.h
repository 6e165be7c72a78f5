/*
 * Start-up of a TOOLKIT application library. The host calls the exported
 * stubs user_initialize_plus and user_terminate_plus (from the stub library
 * linked into the application); they call the application's own
 * user_initialize and user_terminate.
 */
#ifndef PROTK_PROTOOLKITDLL_H
#define PROTK_PROTOOLKITDLL_H

#include <wchar.h>

#include "protk/ProToolkit.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Size of the wide error-text buffer the host passes at start-up. */
#define PRO_TK_ERROR_TEXT_SIZE 80

/* Defined by the application: 0 means started, anything else is the
   status the host reports. errorText holds PRO_TK_ERROR_TEXT_SIZE wide
   characters. */
int user_initialize(int argc, char** argv, const char* version, const char* build, wchar_t* errorText);
void user_terminate(void);

/* Exported by the stub library; called by the host. */
PROTK_API int user_initialize_plus(int argc, char** argv, const char* version, const char* build,
                                   wchar_t* errorText);
PROTK_API void user_terminate_plus(void);

#ifdef __cplusplus
}
#endif

#endif
