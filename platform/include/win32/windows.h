// The Windows services FolioSet calls, implemented for Linux by libfoliowin.so.
//
// One copy of this library is loaded per process, shared by the layout host and the plug-in, so the
// process state behind these calls (workstation root and drive map, clock and timers, menus, key
// state, clipboard, message-box answers) is the same for both, as kernel32/user32 are on Windows.
// The host configures that state through platform/control.h.
//
// Types keep their Windows widths (DWORD and LONG are 32 bits, handles are pointers). Every function
// follows the documented Windows behaviour; where this library chooses or simplifies, the comment at
// the declaration says so. File paths are Windows paths, mapped onto the workstation root as
// described in platform/control.h (MapPath). Text is 8-bit (code page 1252), passed through unchanged.
#ifndef FOLIOSET_PLATFORM_WIN32_WINDOWS_H_
#define FOLIOSET_PLATFORM_WIN32_WINDOWS_H_

#include <stddef.h>
#include <stdint.h>

#if defined(FOLIOWIN_BUILDING)
#define FOLIOWIN_API __attribute__((visibility("default")))
#else
#define FOLIOWIN_API
#endif

#define WINAPI
#define CALLBACK
#define APIENTRY

#ifdef __cplusplus
extern "C" {
#endif

// ---- Basic types ---------------------------------------------------------------------------------
typedef int BOOL;
typedef unsigned char BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef uint32_t ULONG;
typedef int16_t SHORT;
typedef unsigned int UINT;
typedef int INT;
typedef char CHAR;
typedef uintptr_t UINT_PTR;
typedef intptr_t INT_PTR;
typedef uintptr_t ULONG_PTR;
typedef intptr_t LONG_PTR;
typedef uintptr_t DWORD_PTR;
typedef size_t SIZE_T;
typedef UINT_PTR WPARAM;
typedef LONG_PTR LPARAM;
typedef LONG_PTR LRESULT;
typedef char* LPSTR;
typedef const char* LPCSTR;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef DWORD* LPDWORD;
typedef BOOL* LPBOOL;

typedef void* HANDLE;
typedef struct HWND__* HWND;
typedef struct HMENU__* HMENU;
typedef struct HINSTANCE__* HINSTANCE;
typedef struct HBITMAP__* HBITMAP;
typedef HANDLE HGLOBAL;

#ifndef FALSE
#define FALSE 0
#endif
#ifndef TRUE
#define TRUE 1
#endif

#define INVALID_HANDLE_VALUE ((HANDLE)(LONG_PTR)-1)
#define MAX_PATH 260
#define INFINITE 0xFFFFFFFFu

// ---- Error codes (GetLastError) ------------------------------------------------------------------
#define ERROR_SUCCESS 0
#define ERROR_INVALID_FUNCTION 1
#define ERROR_FILE_NOT_FOUND 2
#define ERROR_PATH_NOT_FOUND 3
#define ERROR_ACCESS_DENIED 5
#define ERROR_INVALID_HANDLE 6
#define ERROR_NOT_ENOUGH_MEMORY 8
#define ERROR_NOT_SAME_DEVICE 17
#define ERROR_NO_MORE_FILES 18
#define ERROR_GEN_FAILURE 31
#define ERROR_SHARING_VIOLATION 32
#define ERROR_LOCK_VIOLATION 33
#define ERROR_FILE_EXISTS 80
#define ERROR_INVALID_PARAMETER 87
#define ERROR_DISK_FULL 112
#define ERROR_BUFFER_OVERFLOW 111
#define ERROR_INSUFFICIENT_BUFFER 122
#define ERROR_INVALID_NAME 123
#define ERROR_DIR_NOT_EMPTY 145
#define ERROR_FILE_TOO_LARGE 223
#define ERROR_ALREADY_EXISTS 183
#define ERROR_FILENAME_EXCED_RANGE 206
#define ERROR_DIRECTORY 267
#define ERROR_STOPPED_ON_SYMLINK 681
#define ERROR_INVALID_WINDOW_HANDLE 1400
#define ERROR_INVALID_MENU_HANDLE 1401
#define ERROR_MENU_ITEM_NOT_FOUND 1456
#define ERROR_CLIPBOARD_NOT_OPEN 1418

// ---- Time ----------------------------------------------------------------------------------------
typedef struct _SYSTEMTIME {
  WORD wYear;
  WORD wMonth;
  WORD wDayOfWeek;  // 0 = Sunday
  WORD wDay;
  WORD wHour;
  WORD wMinute;
  WORD wSecond;
  WORD wMilliseconds;
} SYSTEMTIME, *LPSYSTEMTIME;

// 100-nanosecond intervals since 1601-01-01 00:00 UTC.
typedef struct _FILETIME {
  DWORD dwLowDateTime;
  DWORD dwHighDateTime;
} FILETIME, *LPFILETIME;

// ---- Files ---------------------------------------------------------------------------------------
#define FILE_ATTRIBUTE_READONLY 0x00000001
#define FILE_ATTRIBUTE_HIDDEN 0x00000002
#define FILE_ATTRIBUTE_SYSTEM 0x00000004
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020
#define FILE_ATTRIBUTE_NORMAL 0x00000080
#define FILE_ATTRIBUTE_TEMPORARY 0x00000100
#define FILE_ATTRIBUTE_REPARSE_POINT 0x00000400
#define INVALID_FILE_ATTRIBUTES ((DWORD)-1)

typedef struct _WIN32_FIND_DATAA {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;  // this library reports the last-write time (Linux keeps no creation time)
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  DWORD dwReserved0;
  DWORD dwReserved1;
  CHAR cFileName[MAX_PATH];
  CHAR cAlternateFileName[14];  // always empty: there are no 8.3 names
} WIN32_FIND_DATAA, *LPWIN32_FIND_DATAA;

typedef enum _GET_FILEEX_INFO_LEVELS { GetFileExInfoStandard = 0 } GET_FILEEX_INFO_LEVELS;

typedef struct _WIN32_FILE_ATTRIBUTE_DATA {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
} WIN32_FILE_ATTRIBUTE_DATA, *LPWIN32_FILE_ATTRIBUTE_DATA;

typedef struct _SECURITY_ATTRIBUTES {
  DWORD nLength;
  LPVOID lpSecurityDescriptor;
  BOOL bInheritHandle;
} SECURITY_ATTRIBUTES, *LPSECURITY_ATTRIBUTES;

// ---- Processes -----------------------------------------------------------------------------------
typedef struct _STARTUPINFOA {
  DWORD cb;
  LPSTR lpReserved;
  LPSTR lpDesktop;
  LPSTR lpTitle;
  DWORD dwX;
  DWORD dwY;
  DWORD dwXSize;
  DWORD dwYSize;
  DWORD dwXCountChars;
  DWORD dwYCountChars;
  DWORD dwFillAttribute;
  DWORD dwFlags;
  WORD wShowWindow;
  WORD cbReserved2;
  BYTE* lpReserved2;
  HANDLE hStdInput;
  HANDLE hStdOutput;
  HANDLE hStdError;
} STARTUPINFOA, *LPSTARTUPINFOA;

typedef struct _PROCESS_INFORMATION {
  HANDLE hProcess;
  HANDLE hThread;
  DWORD dwProcessId;
  DWORD dwThreadId;
} PROCESS_INFORMATION, *LPPROCESS_INFORMATION;

// ---- Windows, messages, keys ---------------------------------------------------------------------
typedef struct tagPOINT {
  LONG x;
  LONG y;
} POINT, *LPPOINT;

typedef struct tagMSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
} MSG, *LPMSG;

#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_COMMAND 0x0111
#define WM_TIMER 0x0113
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_LBUTTONDBLCLK 0x0203
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205

#define VK_LBUTTON 0x01
#define VK_RBUTTON 0x02
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_INSERT 0x2D
#define VK_DELETE 0x2E
#define VK_F1 0x70
#define VK_F2 0x71
#define VK_F3 0x72
#define VK_F4 0x73
#define VK_F5 0x74
#define VK_F6 0x75
#define VK_F7 0x76
#define VK_F8 0x77
#define VK_F9 0x78
#define VK_F10 0x79
#define VK_F11 0x7A
#define VK_F12 0x7B
#define VK_LSHIFT 0xA0
#define VK_RSHIFT 0xA1
#define VK_LCONTROL 0xA2
#define VK_RCONTROL 0xA3

// ---- Message boxes -------------------------------------------------------------------------------
#define MB_OK 0x00000000u
#define MB_OKCANCEL 0x00000001u
#define MB_YESNOCANCEL 0x00000003u
#define MB_YESNO 0x00000004u
#define MB_ICONERROR 0x00000010u
#define MB_ICONHAND MB_ICONERROR
#define MB_ICONQUESTION 0x00000020u
#define MB_ICONWARNING 0x00000030u
#define MB_ICONEXCLAMATION MB_ICONWARNING
#define MB_ICONINFORMATION 0x00000040u
#define MB_ICONASTERISK MB_ICONINFORMATION
#define MB_TYPEMASK 0x0000000Fu
// Which button is the default (the one a box answered without a choice gives): the first unless told.
#define MB_DEFBUTTON1 0x00000000u
#define MB_DEFBUTTON2 0x00000100u
#define MB_DEFBUTTON3 0x00000200u
#define MB_DEFMASK 0x00000F00u

#define IDOK 1
#define IDCANCEL 2
#define IDYES 6
#define IDNO 7

// ---- Menus ---------------------------------------------------------------------------------------
#define MF_STRING 0x00000000u
#define MF_BYCOMMAND 0x00000000u
#define MF_GRAYED 0x00000001u
#define MF_DISABLED 0x00000002u
#define MF_CHECKED 0x00000008u
#define MF_POPUP 0x00000010u
#define MF_BYPOSITION 0x00000400u
#define MF_SEPARATOR 0x00000800u

#define MIIM_STATE 0x00000001u
#define MIIM_ID 0x00000002u
#define MIIM_SUBMENU 0x00000004u
#define MIIM_TYPE 0x00000010u
#define MIIM_STRING 0x00000040u
#define MIIM_FTYPE 0x00000100u
#define MFT_STRING 0x00000000u
#define MFT_SEPARATOR 0x00000800u

// Field order as on Windows. On 32-bit Windows the structure up to `cch` is 44 bytes; here pointers are
// 8 bytes, so sizeof is larger. SetMenuItemInfoA reads a field only when it lies wholly within cbSize,
// so a caller passing either 44 or sizeof(MENUITEMINFOA) can set the id (MIIM_ID).
typedef struct tagMENUITEMINFOA {
  UINT cbSize;
  UINT fMask;
  UINT fType;
  UINT fState;
  UINT wID;
  HMENU hSubMenu;
  HBITMAP hbmpChecked;
  HBITMAP hbmpUnchecked;
  ULONG_PTR dwItemData;
  LPSTR dwTypeData;
  UINT cch;
  HBITMAP hbmpItem;
} MENUITEMINFOA, *LPMENUITEMINFOA;
typedef const MENUITEMINFOA* LPCMENUITEMINFOA;

// ---- Clipboard and global memory -----------------------------------------------------------------
#define CF_TEXT 1
#define GMEM_FIXED 0x0000u
#define GMEM_MOVEABLE 0x0002u
#define GMEM_ZEROINIT 0x0040u
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)

typedef void(CALLBACK* TIMERPROC)(HWND, UINT, UINT_PTR, DWORD);

// ===================================================================================================
// Errors
FOLIOWIN_API DWORD WINAPI GetLastError(void);  // per thread
FOLIOWIN_API void WINAPI SetLastError(DWORD error);

// ---- System information (system_info.cc) ---------------------------------------------------------
// Both fill `buffer` with the folder and return its length when it fits (size > length); otherwise the
// buffer is left alone and the return value is the size needed, terminating zero included.
FOLIOWIN_API UINT WINAPI GetSystemDirectoryA(LPSTR buffer, UINT size);   // "C:\WINDOWS\system32"
FOLIOWIN_API UINT WINAPI GetWindowsDirectoryA(LPSTR buffer, UINT size);  // "C:\WINDOWS"
// The workstation name (control.h SetMachineName; default the Linux host name up to its first dot).
// *size holds the buffer size; on success it receives the length. Too small: FALSE,
// ERROR_BUFFER_OVERFLOW and *size = length + 1.
FOLIOWIN_API BOOL WINAPI GetComputerNameA(LPSTR buffer, LPDWORD size);

// ---- Clock (clock_timers.cc) ---------------------------------------------------------------------
// One process clock (virtual or real, see control.h). Local time is UTC: the workstation runs in UTC
// so that dates do not depend on the machine's zone.
FOLIOWIN_API void WINAPI GetSystemTime(LPSYSTEMTIME time);
FOLIOWIN_API void WINAPI GetLocalTime(LPSYSTEMTIME time);
FOLIOWIN_API void WINAPI GetSystemTimeAsFileTime(LPFILETIME time);
FOLIOWIN_API BOOL WINAPI FileTimeToSystemTime(const FILETIME* fileTime, LPSYSTEMTIME systemTime);
FOLIOWIN_API BOOL WINAPI SystemTimeToFileTime(const SYSTEMTIME* systemTime, LPFILETIME fileTime);
// Milliseconds since the clock started (virtual: since UseVirtualClock; real: since boot); wraps.
FOLIOWIN_API DWORD WINAPI GetTickCount(void);
// Real clock: sleeps. Virtual clock: moves the clock forward by `ms` at once. As on Windows, Sleep
// does not run timers; timers that fell due meanwhile run once, on the next FireDueTimers/Advance.
FOLIOWIN_API void WINAPI Sleep(DWORD ms);
// Timers run only from the host's loop (control.h Advance/FireDueTimers), as WM_TIMER does from the
// message loop. With hwnd NULL the id argument is ignored and a new nonzero id is returned; with a
// window, (hwnd, id) names the timer and setting it again replaces it. Periods under 10 ms are 10 ms.
// `proc` is called as proc(hwnd, WM_TIMER, id, GetTickCount()). A timer without a procedure is kept
// but does nothing here (there is no window procedure to post WM_TIMER to).
FOLIOWIN_API UINT_PTR WINAPI SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc);
FOLIOWIN_API BOOL WINAPI KillTimer(HWND hwnd, UINT_PTR id);

// ---- Profile files (profile.cc) ------------------------------------------------------------------
// Section and key names match case-insensitively; the first matching section and, in it, the first
// matching key win. The value is trimmed of blanks and tabs; a value then wholly enclosed in a
// matching pair of double or single quotes loses that pair. A missing file, section or key gives
// `deflt` (NULL means ""), with its trailing blanks removed and otherwise as given (quotes kept).
// The result is cut to size - 1 characters and zero-terminated; the return value is the number of
// characters copied. section NULL lists the section names, key NULL the key names of the section,
// each zero-terminated and the list ended by a second zero (cut: size - 2 returned). A file name
// without a folder ("x.ini") is in the Windows folder, as on Windows; NULL means win.ini there.
// Lines Windows cannot use (no "=", a key before any section, ...) are passed over silently; the
// first of them in each file is named once per process on the error stream (ini.h ValidateIni).
FOLIOWIN_API DWORD WINAPI GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR deflt, LPSTR buffer,
                                                   DWORD size, LPCSTR fileName);
// The value's leading decimal number (optional sign); a missing key or an empty value gives `deflt`,
// a value not starting with a number gives 0.
FOLIOWIN_API UINT WINAPI GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT deflt, LPCSTR fileName);
// Writes key=value into the first matching section, replacing the key's line in place or adding the
// key after the section's last key; a missing section is added at the end of the file. value NULL
// deletes the key, key NULL deletes the section. Every other byte of the file stays as it was. The
// file is created when missing (its folder is not); the new file replaces the old one atomically.
// Values stay on their line: CR and LF in a value are dropped. A section or key name holding one is
// refused (FALSE, ERROR_INVALID_PARAMETER), the file untouched.
FOLIOWIN_API BOOL WINAPI WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value,
                                                    LPCSTR fileName);

// ---- Files (files.cc) ----------------------------------------------------------------------------
// The copy is written beside the target and renamed over it, so no reader sees half a file; the
// last-write time and read-only state are kept. failIfExists and an existing target: FALSE with
// ERROR_FILE_EXISTS. A read-only target is not overwritten (ERROR_ACCESS_DENIED).
FOLIOWIN_API BOOL WINAPI CopyFileA(LPCSTR existingFile, LPCSTR newFile, BOOL failIfExists);
// Existing target: ERROR_ALREADY_EXISTS. Missing parent: ERROR_PATH_NOT_FOUND.
FOLIOWIN_API BOOL WINAPI CreateDirectoryA(LPCSTR path, LPSECURITY_ATTRIBUTES security);
// Only an empty folder: otherwise ERROR_DIR_NOT_EMPTY.
FOLIOWIN_API BOOL WINAPI RemoveDirectoryA(LPCSTR path);
// A read-only file or a folder is not deleted (ERROR_ACCESS_DENIED).
FOLIOWIN_API BOOL WINAPI DeleteFileA(LPCSTR path);
// Renames a file or folder; an existing target is an error (ERROR_ALREADY_EXISTS).
FOLIOWIN_API BOOL WINAPI MoveFileA(LPCSTR existingFile, LPCSTR newFile);
// With MOVEFILE_REPLACE_EXISTING an existing file is replaced in one step (a reader sees the old
// file or the new one, never neither); a folder is never replaced (ERROR_ACCESS_DENIED). Other
// flags are accepted and ignored.
#define MOVEFILE_REPLACE_EXISTING 0x00000001u
FOLIOWIN_API BOOL WINAPI MoveFileExA(LPCSTR existingFile, LPCSTR newFile, DWORD flags);
// The whole path a name stands for, made by rule alone (nothing is looked up on disk): "/" becomes
// "\", repeated separators collapse, "." and ".." resolve (never above a drive's root or a share
// "\\server\share"), trailing dots and blanks of a name are dropped, and a path without a drive is
// on drive C: (the process's current folder is C:\). Returns the length written (without the zero),
// or, when the buffer is too small, the size it needs (with the zero); *filePart, when asked for,
// points at the last name in the buffer. 0 with ERROR_INVALID_PARAMETER for a NULL or empty name.
FOLIOWIN_API DWORD WINAPI GetFullPathNameA(LPCSTR fileName, DWORD bufferLength, LPSTR buffer,
                                           LPSTR* filePart);
// What kind of drive a root ("s:\", "s:", a UNC path "\\server\share\") is: DRIVE_REMOTE for a
// network share and for a drive mapped to a folder of its own (control.h MapDrive, FOLIO_DRIVES,
// as a network drive is mapped), DRIVE_FIXED for a drive whose folder exists under the root,
// DRIVE_NO_ROOT_DIR otherwise. NULL means drive C:.
#define DRIVE_UNKNOWN 0u
#define DRIVE_NO_ROOT_DIR 1u
#define DRIVE_FIXED 3u
#define DRIVE_REMOTE 4u
FOLIOWIN_API UINT WINAPI GetDriveTypeA(LPCSTR rootPath);
// Folders: FILE_ATTRIBUTE_DIRECTORY. Files: FILE_ATTRIBUTE_ARCHIVE. Either: plus
// FILE_ATTRIBUTE_READONLY when no write permission bit is set. A link (the last name of the path):
// FILE_ATTRIBUTE_REPARSE_POINT added to what it points at (a dangling link: to FILE_ATTRIBUTE_ARCHIVE).
// Missing: INVALID_FILE_ATTRIBUTES.
FOLIOWIN_API DWORD WINAPI GetFileAttributesA(LPCSTR path);
FOLIOWIN_API BOOL WINAPI GetFileAttributesExA(LPCSTR path, GET_FILEEX_INFO_LEVELS level, LPVOID info);
// FILE_ATTRIBUTE_READONLY removes the file's write permission bits; without it the owner's write bit
// is restored. Other attributes are accepted and not stored. Folders keep their permissions.
FOLIOWIN_API BOOL WINAPI SetFileAttributesA(LPCSTR path, DWORD attributes);

// ---- Finding files (find.cc) ---------------------------------------------------------------------
// The last component of `pattern` may hold the wildcards * and ?; matching ignores case, "*.*" matches
// every name (with or without a dot) and "name.*" also matches "name". Listing a folder's contents
// gives "." and ".." first, except at the root of a drive or share, as on Windows. Entries come in
// name order. No match: INVALID_HANDLE_VALUE with ERROR_FILE_NOT_FOUND (ERROR_PATH_NOT_FOUND when the
// folder is missing). The end of the list: FALSE with ERROR_NO_MORE_FILES.
FOLIOWIN_API HANDLE WINAPI FindFirstFileA(LPCSTR pattern, LPWIN32_FIND_DATAA data);
FOLIOWIN_API BOOL WINAPI FindNextFileA(HANDLE find, LPWIN32_FIND_DATAA data);
FOLIOWIN_API BOOL WINAPI FindClose(HANDLE find);

// ---- Processes (process.cc) ----------------------------------------------------------------------
// The program is `application` when given, else the first token of `commandLine` (quoted or up to the
// first blank); ".exe" is added to a name without extension, and a bare name is looked for in the
// current folder (C:\), the system folder and the Windows folder. Every call is reported to the host
// (control.h SetProcessSink). A missing program: FALSE with ERROR_FILE_NOT_FOUND, nothing else. A
// program Linux can run is started with the command line's arguments (split the Windows way, passed
// unchanged) and not waited for. A program Linux cannot run (a Windows .exe) counts as started: TRUE
// with a process id from this library's own counter, no process behind it.
FOLIOWIN_API BOOL WINAPI CreateProcessA(LPCSTR application, LPSTR commandLine,
                                        LPSECURITY_ATTRIBUTES processAttributes,
                                        LPSECURITY_ATTRIBUTES threadAttributes, BOOL inheritHandles,
                                        DWORD creationFlags, LPVOID environment, LPCSTR currentDirectory,
                                        LPSTARTUPINFOA startupInfo,
                                        LPPROCESS_INFORMATION processInformation);
// Closes the process and thread handles of CreateProcessA.
FOLIOWIN_API BOOL WINAPI CloseHandle(HANDLE handle);

// ---- Message boxes and windows (ui_messages.cc) --------------------------------------------------
// Asks the host (control.h SetMessageBoxSink) and returns its answer (IDOK, IDCANCEL, IDYES, IDNO).
FOLIOWIN_API int WINAPI MessageBoxA(HWND hwnd, LPCSTR text, LPCSTR caption, UINT type);
FOLIOWIN_API HWND WINAPI GetForegroundWindow(void);  // the host's main window
FOLIOWIN_API HWND WINAPI GetParent(HWND hwnd);       // NULL for the main window
// The main window when `windowName` is its title (control.h SetMainWindowTitle) and the class is NULL
// or matches; NULL otherwise.
FOLIOWIN_API HWND WINAPI FindWindowA(LPCSTR className, LPCSTR windowName);

// ---- Menus (menus.cc) ----------------------------------------------------------------------------
FOLIOWIN_API HMENU WINAPI GetMenu(HWND hwnd);
FOLIOWIN_API BOOL WINAPI SetMenu(HWND hwnd, HMENU menu);
FOLIOWIN_API HMENU WINAPI CreateMenu(void);
FOLIOWIN_API HMENU WINAPI CreatePopupMenu(void);
// MF_STRING: a command with id `idNewItem`; MF_POPUP: `idNewItem` is the submenu handle;
// MF_SEPARATOR: a separator line.
FOLIOWIN_API BOOL WINAPI AppendMenuA(HMENU menu, UINT flags, UINT_PTR idNewItem, LPCSTR newItem);
// Addresses the item by position (byPosition) or by command id (searching submenus too). Applies
// MIIM_ID, MIIM_STRING/MIIM_TYPE text, MIIM_SUBMENU and MIIM_STATE.
FOLIOWIN_API BOOL WINAPI SetMenuItemInfoA(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOA info);
FOLIOWIN_API int WINAPI GetMenuItemCount(HMENU menu);  // -1 for an unknown menu
FOLIOWIN_API HMENU WINAPI GetSubMenu(HMENU menu, int position);
FOLIOWIN_API UINT WINAPI GetMenuItemID(HMENU menu, int position);  // 0xFFFFFFFF for a submenu
// Destroys the menu and its submenus.
FOLIOWIN_API BOOL WINAPI DestroyMenu(HMENU menu);
// Counts the redraws (control.h DrawMenuBarCount) so the host knows the bar changed.
FOLIOWIN_API BOOL WINAPI DrawMenuBar(HWND hwnd);

// ---- Keyboard (keys.cc) --------------------------------------------------------------------------
// High bit (negative) while the key is down; low bit toggles on each press.
FOLIOWIN_API SHORT WINAPI GetKeyState(int virtualKey);
FOLIOWIN_API SHORT WINAPI GetAsyncKeyState(int virtualKey);

// ---- Clipboard (clipboard.cc) --------------------------------------------------------------------
FOLIOWIN_API BOOL WINAPI OpenClipboard(HWND owner);
FOLIOWIN_API BOOL WINAPI CloseClipboard(void);
FOLIOWIN_API BOOL WINAPI EmptyClipboard(void);
// CF_TEXT only. SetClipboardData takes ownership of a GlobalAlloc block holding zero-terminated text.
FOLIOWIN_API HANDLE WINAPI SetClipboardData(UINT format, HANDLE memory);
FOLIOWIN_API HANDLE WINAPI GetClipboardData(UINT format);
FOLIOWIN_API BOOL WINAPI IsClipboardFormatAvailable(UINT format);
FOLIOWIN_API HGLOBAL WINAPI GlobalAlloc(UINT flags, SIZE_T bytes);
FOLIOWIN_API LPVOID WINAPI GlobalLock(HGLOBAL memory);
FOLIOWIN_API BOOL WINAPI GlobalUnlock(HGLOBAL memory);
FOLIOWIN_API HGLOBAL WINAPI GlobalFree(HGLOBAL memory);  // NULL on success
FOLIOWIN_API SIZE_T WINAPI GlobalSize(HGLOBAL memory);

#ifdef __cplusplus
}  // extern "C"
#endif

#endif  // FOLIOSET_PLATFORM_WIN32_WINDOWS_H_
