// Shared by the platform layer's sources only; not installed.
#ifndef FOLIOSET_PLATFORM_SRC_INTERNAL_H_
#define FOLIOSET_PLATFORM_SRC_INTERNAL_H_

#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <string>

#include "win32/windows.h"

namespace folio::platform::internal {

// Each topic keeps its own process state and puts it back to the initial state here (control.cc).
void ResetPaths();
void ResetSystemInfo();
void ResetClock();
void ResetUi();
void ResetMenus();
void ResetKeys();
void ResetClipboard();
void ResetProcesses();

// Maps a Windows path (see control.h MapPath). std::nullopt for an invalid name; allowWildcards lets
// '*' and '?' through in the last component (FindFirstFileA).
std::optional<std::string> MapWindowsPath(const std::string& windowsPath, bool allowWildcards = false);
// True when the drive was mapped to a folder of its own (MapDrive).
bool IsMappedDrive(char letter);
// True when `linuxDir` is a drive's folder or a share's folder (no "." and ".." there).
bool IsDriveOrShareRoot(const std::string& linuxDir);
// Case-insensitive comparison of 8-bit names (ASCII letters fold).
bool EqualsIgnoreCase(const std::string& a, const std::string& b);
char FoldCase(char c);
std::string FoldName(const std::string& name);

// errno -> Windows error for an operation on `linuxPath` (ENOENT becomes ERROR_PATH_NOT_FOUND when the
// parent folder is missing too).
DWORD ErrorFromErrno(int err, const std::string& linuxPath);
// Sets the last error and returns FALSE, for one-line failure returns.
BOOL Fail(DWORD error);

FILETIME FileTimeFromTimespec(const struct timespec& ts);
FILETIME FileTimeFromUnixMillis(int64_t ms);
int64_t UnixMillisFromFileTime(const FILETIME& ft);
DWORD AttributesFromStat(const struct stat& st);

// The clock's current time and its tick count (clock_timers.cc).
int64_t ClockNow();

// Replaces `path` with `contents` whole or not at all: written to a new file beside it
// (CreateTempBeside), flushed to disk, renamed over it, the folder flushed. Keeps the old file's mode;
// a link at `path` is replaced, not followed. Returns a Windows error code (ERROR_SUCCESS on success).
DWORD ReplaceFileContents(const std::string& path, const std::string& contents);
// Creates a new temporary file beside `path` under an unguessable name ("." + "~" + name + pid +
// random), exclusively and never through a link; its name goes to *temp. The open descriptor, or -1
// with errno set.
int CreateTempBeside(const std::string& path, mode_t mode, std::string* temp);

}  // namespace folio::platform::internal

#endif  // FOLIOSET_PLATFORM_SRC_INTERNAL_H_
