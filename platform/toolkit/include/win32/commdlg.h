/*
 * Common dialogs for the headless host: the save-file and open-file requests
 * and the colour chooser. What the user "chooses" is scripted by tests
 * (protk_testing/Win32Testing.h).
 */
#ifndef WIN32_COMMDLG_H
#define WIN32_COMMDLG_H

#include "win32/windows.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef UINT_PTR (*LPOFNHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

typedef struct tagOFNW {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    /* Pairs of zero-terminated description and pattern, ended by a second
       zero. */
    LPCWSTR lpstrFilter;
    LPWSTR lpstrCustomFilter;
    DWORD nMaxCustFilter;
    DWORD nFilterIndex; /* 1-based */
    /* In: the proposed file name; out: the chosen path. nMaxFile characters. */
    LPWSTR lpstrFile;
    DWORD nMaxFile;
    LPWSTR lpstrFileTitle;
    DWORD nMaxFileTitle;
    LPCWSTR lpstrInitialDir;
    LPCWSTR lpstrTitle;
    DWORD Flags;
    WORD nFileOffset;
    WORD nFileExtension;
    LPCWSTR lpstrDefExt;
    LPARAM lCustData;
    LPOFNHOOKPROC lpfnHook;
    LPCWSTR lpTemplateName;
    void* pvReserved;
    DWORD dwReserved;
    DWORD FlagsEx;
} OPENFILENAMEW, *LPOPENFILENAMEW;

#define OFN_READONLY 0x00000001
#define OFN_OVERWRITEPROMPT 0x00000002
#define OFN_HIDEREADONLY 0x00000004
#define OFN_NOCHANGEDIR 0x00000008
#define OFN_SHOWHELP 0x00000010
#define OFN_PATHMUSTEXIST 0x00000800
#define OFN_FILEMUSTEXIST 0x00001000

/* Shows the modal open dialog. The user can choose only a file that one of
   the filter's patterns matches (ignoring case, as Windows does; "*" and
   "?" wildcards, several patterns split by ";"); without a filter, any.
   1 when the user chose a file (its path written into lpstrFile; it may be
   empty), 0 when the user cancelled, the record is malformed (null, a wrong
   lStructSize, no file buffer) or the path does not fit nMaxFile. A path
   that does not fit sets FNERR_BUFFERTOOSMALL and, as on Windows, writes the
   size the path needs (in characters, its terminator included; at most
   0xFFFF) into the first character of lpstrFile. */
PROTK_API BOOL GetOpenFileNameW(LPOPENFILENAMEW dialog);

/* Shows the modal save dialog. 1 when the user chose a path (written into
   lpstrFile), 0 when the user cancelled, the record is malformed (null, a
   wrong lStructSize, no file buffer) or the path does not fit nMaxFile; a
   path that does not fit as for GetOpenFileNameW. */
PROTK_API BOOL GetSaveFileNameW(LPOPENFILENAMEW dialog);

#define FNERR_BUFFERTOOSMALL 0x3003

/* Why the calling thread's last chooser (file or colour) answered 0:
   FNERR_BUFFERTOOSMALL for a chosen path that did not fit the buffer; 0
   for a cancel, a malformed record, or after a chooser that answered 1. */
PROTK_API DWORD CommDlgExtendedError(void);

typedef UINT_PTR (*LPCCHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

typedef struct tagCHOOSECOLORA {
    DWORD lStructSize;
    HWND hwndOwner;
    HWND hInstance;
    /* In (with CC_RGBINIT): the colour first shown; out: the chosen one. */
    COLORREF rgbResult;
    /* 16 custom colours the user may edit. */
    COLORREF* lpCustColors;
    DWORD Flags;
    LPARAM lCustData;
    LPCCHOOKPROC lpfnHook;
    LPCSTR lpTemplateName;
} CHOOSECOLORA, *LPCHOOSECOLORA;

#define CC_RGBINIT 0x00000001
#define CC_FULLOPEN 0x00000002

/* Shows the modal colour chooser. Nonzero when the user chose a colour
   (written to rgbResult), 0 when the user cancelled or the record is
   malformed (null, a wrong lStructSize). */
PROTK_API BOOL ChooseColorA(LPCHOOSECOLORA dialog);

#ifdef __cplusplus
}
#endif

#endif
