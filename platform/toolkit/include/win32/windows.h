/*
 * The few Win32 declarations the add-in uses, for the headless host: basic
 * types and the active window. Wide characters are the platform's wchar_t.
 */
#ifndef WIN32_WINDOWS_H
#define WIN32_WINDOWS_H

#include <stdint.h>
#include <wchar.h>

#include "protk/ProToolkit.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef int BOOL;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef intptr_t LPARAM;
typedef uintptr_t WPARAM;
typedef unsigned int UINT;
typedef uintptr_t UINT_PTR;
typedef wchar_t WCHAR;
typedef WCHAR* LPWSTR;
typedef const WCHAR* LPCWSTR;
typedef struct HWND__* HWND;
typedef struct HINSTANCE__* HINSTANCE;

#define MAX_PATH 260

/* The top-level window of the calling thread that is active; the headless
   host always has its main frame active. */
PROTK_API HWND GetActiveWindow(void);

#ifdef __cplusplus
}
#endif

#endif
