// The host side of the platform layer: how the layout host (and tests) set up and drive the process
// state behind the Windows calls of win32/windows.h. The plug-in never includes this header.
//
// All functions are safe to call from any thread. Callbacks (message-box sink, process sink, timer
// procedures) are called without any lock of this library held, so they may call back into it.
#ifndef FOLIOSET_PLATFORM_CONTROL_H_
#define FOLIOSET_PLATFORM_CONTROL_H_

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "win32/windows.h"

#define FOLIO_PLATFORM_API __attribute__((visibility("default")))

namespace folio::platform {

// Back to the state of a freshly loaded library: root from FOLIO_ROOT (else "folioroot" in the current
// folder), no drive maps, the virtual clock at kDefaultVirtualTime, no timers, the main window with
// an empty menu bar, no keys down, empty clipboard, default sinks, machine name from the host name.
FOLIO_PLATFORM_API void Reset();

// ---- Drives and paths -----------------------------------------------------------------------------
// The workstation root: drive X: maps to <root>/x/ (lower-case letter), \\server\share\... to
// <root>/unc/server/share/...
FOLIO_PLATFORM_API void SetRoot(const std::string& dir);
FOLIO_PLATFORM_API const std::string& Root();
// Maps one drive to a Linux folder instead of <root>/x/.
FOLIO_PLATFORM_API void MapDrive(char letter, const std::string& dir);
// Maps the share \\SERVER\SHARE to a Linux folder instead of <root>/unc/server/share/ (names matched
// ignoring case). False, mapping nothing, for an empty name or one holding a separator, ':', '=' or ','.
FOLIO_PLATFORM_API bool MapShare(const std::string& server, const std::string& share, const std::string& dir);
// Reads FOLIO_DRIVES, e.g. "s=/srv/pages,t=/x,//server/folioset=/srv/out" (a share also as
// \\server\folioset=DIR). Returns false (mapping nothing more) at a malformed entry.
FOLIO_PLATFORM_API bool MapDrivesFromEnv();
// Windows path -> Linux path. "\" and "/" both separate; repeated separators collapse; "." and ".."
// resolve ("..", never above the drive root); trailing dots and blanks of a component are dropped as
// Windows does. A path without a drive ("folio\a.txt", "\folio\a.txt") is on drive C:, relative paths
// resolving against C:\ (the process's current folder). Each component is matched case-insensitively
// against what exists on disk; a component that does not exist keeps the case given.
// Returns "" for a name Windows rejects: the characters " < > | * ?, control characters, or ':'
// anywhere but after the drive letter.
FOLIO_PLATFORM_API std::string MapPath(const std::string& windowsPath);
// Windows wildcard matching of one name, as FindFirstFileA does it (case-insensitive; see windows.h).
FOLIO_PLATFORM_API bool MatchesWildcard(const std::string& pattern, const std::string& name);

// ---- Replacing files -----------------------------------------------------------------------------
// The steps of a file replaced whole (ReplaceWindowsFile, WritePrivateProfileStringA, CopyFileA): the new text
// written and flushed beside the file, and renamed over it. Tests set a hook to hold one saver at a
// step while another runs; it is called on the saver's thread with the file's Linux path. Reset
// removes it.
enum class ReplaceStep { kWritten, kRenamed };
using ReplaceStepHook = std::function<void(const std::string& linuxPath, ReplaceStep step)>;
FOLIO_PLATFORM_API void SetReplaceStepHook(ReplaceStepHook hook);
// Replaces the file at a Windows path with `contents` as ReplaceWindowsFile (win32/crt.h) does, a file
// that is new getting `newFileMode` under the umask (a program the host lays out: 0755). Returns a
// Windows error code (ERROR_SUCCESS when replaced), without touching the last error.
FOLIO_PLATFORM_API DWORD ReplaceFile(const std::string& windowsPath, const std::string& contents,
                                     unsigned newFileMode = 0666);
// Makes the folder at a Windows path and every missing folder on the way, each reached as the writes
// reach theirs: one folder at a time from the drive's or share's folder (or the outermost anchored
// folder), never through a link. ERROR_SUCCESS when the folder is there (made or found);
// ERROR_ACCESS_DENIED when a link stands where a folder is (nothing is made through it),
// ERROR_ALREADY_EXISTS when a file does, ERROR_INVALID_NAME, or the failing call's error.
FOLIO_PLATFORM_API DWORD MakeFolders(const std::string& windowsPath);

// The same for programs that hold Linux paths (the page images program's previews, a file named on a
// command line): `base` is a folder opened as it is given (the settings or the user named it, and it
// may itself be a link, as a share mounted elsewhere); below it the '/'-separated `relative` is
// walked without following a link ("." and ".." are ERROR_INVALID_NAME). The errors are those above.
FOLIO_PLATFORM_API DWORD MakeFoldersBelow(const std::string& base, const std::string& relative);
FOLIO_PLATFORM_API DWORD ReplaceFileBelow(const std::string& base, const std::string& relative,
                                          const std::string& contents, unsigned newFileMode = 0666);
// A file at a Linux path whose folder is taken as given (a file named on a command line): the same as
// ReplaceFileBelow(its folder, its name); a path ending in '/' is ERROR_INVALID_NAME.
FOLIO_PLATFORM_API DWORD ReplaceLinuxFile(const std::string& linuxPath, const std::string& contents,
                                          unsigned newFileMode = 0666);
// Removes the file (a link there is removed itself); ERROR_FILE_NOT_FOUND when there is none.
FOLIO_PLATFORM_API DWORD DeleteFileBelow(const std::string& base, const std::string& relative);
// Reads a file whole through no link: the folders below `base` as the writes above walk them, the
// file itself opened without following a link at its name, so that a link planted there between a
// caller's look and this read is refused, not followed. Its size and last-write time are those of
// the file read (not of what a link leads to). ERROR_STOPPED_ON_SYMLINK for a link at the name,
// ERROR_ACCESS_DENIED for one on the way or for what is not a file, ERROR_FILE_TOO_LARGE (nothing
// read) beyond `maxBytes`, or the walk's errors.
struct FileStamp {
  int64_t size = 0;
  int64_t mtimeNs = 0;
};
FOLIO_PLATFORM_API DWORD ReadFileBelow(const std::string& base, const std::string& relative, size_t maxBytes,
                                       std::string* contents, FileStamp* stamp = nullptr);
// The same for a file at a Linux path whose folder is taken as given (a file named on a command line
// or by a queue row).
FOLIO_PLATFORM_API DWORD ReadLinuxFile(const std::string& linuxPath, size_t maxBytes, std::string* contents,
                                       FileStamp* stamp = nullptr);
// What one of these errors means, for a message ("a link stands at a folder on the way ...").
FOLIO_PLATFORM_API std::string FileErrorText(DWORD error);

// ---- Identity -------------------------------------------------------------------------------------
FOLIO_PLATFORM_API void SetMachineName(const std::string& name);  // GetComputerNameA, kept as given

// ---- Message boxes --------------------------------------------------------------------------------
// The host decides the answer: IDOK, IDCANCEL, IDYES or IDNO. The default sink answers the box's
// default button (the first, IDOK or IDYES, unless MB_DEFBUTTON2 or 3 names another). An answer that
// the box's buttons cannot give is replaced by that default button.
using MessageBoxSink = std::function<int(const std::string& text, const std::string& title, unsigned type)>;
FOLIO_PLATFORM_API void SetMessageBoxSink(MessageBoxSink sink);  // empty function: the default
// The buttons of a box of this type, first first, and its default button.
FOLIO_PLATFORM_API std::vector<int> MessageBoxButtons(unsigned type);
FOLIO_PLATFORM_API int MessageBoxDefault(unsigned type);

// ---- Clock and timers -----------------------------------------------------------------------------
// 2026-01-01 00:00:00 UTC, where the virtual clock starts after Reset.
inline constexpr int64_t kDefaultVirtualTime = 1767225600000;
FOLIO_PLATFORM_API void UseVirtualClock(int64_t unixMillis);
FOLIO_PLATFORM_API void UseRealClock();
FOLIO_PLATFORM_API bool ClockIsVirtual();
FOLIO_PLATFORM_API int64_t NowMillis();  // unix milliseconds, UTC
// Virtual clock: moves time forward in steps, stopping at each due timer in due order and calling it;
// a timer with period P fires at every multiple of P after it was set. Timers overdue before the call
// (after a Sleep) fire once first. Real clock: no-op.
FOLIO_PLATFORM_API void Advance(int64_t ms);
// Calls each timer that is due now, once (the host's loop, either clock).
FOLIO_PLATFORM_API void FireDueTimers();
// When the next timer falls due (unix ms), or -1 when there is none.
FOLIO_PLATFORM_API int64_t NextTimerDue();

// ---- Keyboard -------------------------------------------------------------------------------------
FOLIO_PLATFORM_API void SetKeyDown(int virtualKey, bool down);
FOLIO_PLATFORM_API void ReleaseAllKeys();

// ---- Windows and menus ----------------------------------------------------------------------------
FOLIO_PLATFORM_API HWND MainWindow();  // non-null; GetForegroundWindow returns it
FOLIO_PLATFORM_API void SetMainWindowTitle(const std::string& title);  // for FindWindowA
struct MenuEntry {
  std::string text;  // as given, "&" included; empty for a separator
  bool popup = false;
  unsigned id = 0;   // command id (0 for popups and separators)
  std::vector<MenuEntry> items;  // a popup's items
  bool separator = false;
  bool enabled = true;   // not greyed
  bool checked = false;  // shows a check mark
};
// What GetMenu(MainWindow()) holds now, in order.
FOLIO_PLATFORM_API std::vector<MenuEntry> MenuBar();
// The number of DrawMenuBar calls so far: a change means the bar should be redrawn.
FOLIO_PLATFORM_API unsigned DrawMenuBarCount();

// ---- Processes ------------------------------------------------------------------------------------
// Every CreateProcessA: `application` is the program's Windows path as the caller named it,
// `commandLine` the command line as given (or the application when there is none), `started` whether
// CreateProcessA returned TRUE.
using ProcessSink =
    std::function<void(const std::string& application, const std::string& commandLine, bool started)>;
FOLIO_PLATFORM_API void SetProcessSink(ProcessSink sink);
// Splits a command line the way Windows programs split theirs (CommandLineToArgv): the program name
// is quoted or runs to the first blank, with no escapes; in later arguments 2n backslashes before a
// quote give n backslashes and open or close quoting, 2n+1 give n and a literal quote, other
// backslashes are literal, and "" inside quotes is a literal quote.
FOLIO_PLATFORM_API std::vector<std::string> SplitCommandLine(const std::string& line);

// ---- Clipboard ------------------------------------------------------------------------------------
FOLIO_PLATFORM_API std::string ClipboardText();  // CF_TEXT on the clipboard, "" when none
FOLIO_PLATFORM_API void SetClipboardText(const std::string& text);

}  // namespace folio::platform

#endif  // FOLIOSET_PLATFORM_CONTROL_H_
