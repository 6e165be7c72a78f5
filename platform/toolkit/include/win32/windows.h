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
typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef intptr_t LPARAM;
typedef uintptr_t WPARAM;
typedef unsigned int UINT;
typedef uintptr_t UINT_PTR;
typedef wchar_t WCHAR;
typedef WCHAR* LPWSTR;
typedef const WCHAR* LPCWSTR;
typedef const char* LPCSTR;
typedef struct HWND__* HWND;
typedef struct HINSTANCE__* HINSTANCE;

#define MAX_PATH 260

/* A colour as 0x00BBGGRR. */
typedef DWORD COLORREF;
#define RGB(r, g, b) ((COLORREF)(((BYTE)(r)) | ((WORD)((BYTE)(g)) << 8) | (((DWORD)(BYTE)(b)) << 16)))
#define GetRValue(rgb) ((BYTE)(rgb))
#define GetGValue(rgb) ((BYTE)(((WORD)(rgb)) >> 8))
#define GetBValue(rgb) ((BYTE)((rgb) >> 16))

/* The top-level window of the calling thread that is active; the headless
   host always has its main frame active. */
PROTK_API HWND GetActiveWindow(void);

#ifdef __cplusplus
}
#endif

#endif
