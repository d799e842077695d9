// Shared by the platform layer's sources only; not installed.
#ifndef FOLIOSET_PLATFORM_SRC_INTERNAL_H_
#define FOLIOSET_PLATFORM_SRC_INTERNAL_H_

#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/control.h"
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
void ResetMissingFile();
// GetFileAttributesA found no such file: kept for TakeMissingFile.
void NoteMissingFile(const std::string& windowsPath);

// The folders AnchorWindowsFolder named (Linux paths as MapWindowsPath gives them).
void Anchor(const std::string& linuxDir);
bool IsAnchor(const std::string& linuxDir);
// Maps a Windows path (see control.h MapPath). std::nullopt for an invalid name; allowWildcards lets
// '*' and '?' through in the last component (FindFirstFileA).
std::optional<std::string> MapWindowsPath(const std::string& windowsPath, bool allowWildcards = false);
// The same path in two parts: the folder of its drive or share (the configured folder: the root's
// drive folder, a mapped drive or share, or <root>/unc) and the names under it, each as found on disk
// where it exists. Never "." or "..".
struct MappedPath {
  std::string base;
  std::vector<std::string> names;
  std::string Joined() const;  // what MapWindowsPath gives
};
std::optional<MappedPath> MapWindowsPathParts(const std::string& windowsPath, bool allowWildcards = false);

// A path opened for a write, a replacement or a deletion: the folder holding its last name, reached
// from the drive's or share's folder (or the outermost anchored folder on the way, which may itself
// be a link) one folder at a time with O_NOFOLLOW | O_DIRECTORY, so that a
// link at any folder on the way, even one planted after the path was checked, is refused when the
// file is used. The operation then acts on `name` in `dir` (with O_NOFOLLOW, *at calls).
class WalkedPath {
 public:
  WalkedPath() = default;
  WalkedPath(const WalkedPath&) = delete;
  WalkedPath& operator=(const WalkedPath&) = delete;
  ~WalkedPath();
  // ERROR_SUCCESS, ERROR_INVALID_NAME, ERROR_PATH_NOT_FOUND (a folder on the way is missing or not a
  // folder) or ERROR_ACCESS_DENIED (a folder on the way is a link).
  DWORD Open(const std::string& windowsPath);
  // The same for a Linux path: `base` is opened as given (a folder the settings or a command line
  // named, which may be a link) and the '/'-separated `relative` below it is walked; "." and ".."
  // are ERROR_INVALID_NAME.
  DWORD OpenBelow(const std::string& base, const std::string& relative);
  int dir() const { return dir_; }
  // The last name; empty when the path is the drive's or share's folder itself.
  const std::string& name() const { return name_; }
  const std::string& linuxPath() const { return linuxPath_; }
  // lstat of the last name; false with errno set when there is none.
  bool Stat(struct stat* st) const;
  // errno -> Windows error for an operation on the last name (a link refused by O_NOFOLLOW is
  // ERROR_ACCESS_DENIED; the folder exists, so a missing name is ERROR_FILE_NOT_FOUND).
  DWORD Error(int err) const;

 private:
  DWORD Walk(const std::string& start, const std::vector<std::string>& names, size_t first);

  int dir_ = -1;
  std::string name_;
  std::string linuxPath_;
};
// Steps from the open folder *dir through names[first, end) with O_NOFOLLOW | O_DIRECTORY, replacing
// *dir by each folder reached; with `make` a missing folder is made first. ERROR_ACCESS_DENIED at a
// link, ERROR_ALREADY_EXISTS (making) or ERROR_PATH_NOT_FOUND at a file or a missing folder.
DWORD WalkFolders(int* dir, const std::vector<std::string>& names, size_t first, size_t end, bool make,
                  const std::string& linuxPath);
// Makes the folder and each missing one on the way, walked as WalkedPath walks (control.h).
DWORD MakeFolders(const std::string& windowsPath);
DWORD MakeFoldersBelow(const std::string& base, const std::string& relative);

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

// Replaces the Windows path's file with `contents` whole or not at all: written to a new file beside
// it (CreateTempBeside), flushed to disk, renamed over it, the folder flushed. Keeps the old file's
// mode (a new file gets newFileMode under the umask); a link at the last name is replaced, not
// followed, and a link at a folder on the way refuses the write (WalkedPath). Temporaries of this file
// that killed replacements left are cleared first. Returns a Windows error code (ERROR_SUCCESS on
// success).
DWORD ReplaceFileContents(const std::string& windowsPath, const std::string& contents,
                          mode_t newFileMode = 0666);
// The same for a path already walked (WalkedPath::Open or OpenBelow).
DWORD ReplaceWalked(const WalkedPath& at, const std::string& contents, mode_t newFileMode = 0666);
// Removes the walked path's last name: a link there is removed itself, never what it points at.
DWORD DeleteWalked(const WalkedPath& at);
// Opens the walked path's last name for reading without following a link there; only a file is
// opened. -1 with the Windows error in *error (ERROR_STOPPED_ON_SYMLINK for a link at the name).
int OpenWalkedForReading(const WalkedPath& file, DWORD* error);
// Reads the walked file whole (control.h ReadFileBelow).
DWORD ReadWalked(const WalkedPath& file, size_t maxBytes, std::string* contents, FileStamp* stamp);
// Creates a new temporary file beside `name` in the folder `dir` under an unguessable name (".~" +
// name + this Linux machine + pid + random), exclusively and never through a link; its name goes to *temp.
// The open descriptor, or -1 with errno set.
int CreateTempBeside(int dir, const std::string& name, mode_t mode, std::string* temp);
// Puts a temporary written through `fd` (CreateTempBeside) in the place of the walked path's file, and
// closes `fd`: the temporary flushed to disk, renamed over the file (with `noReplace` only where no
// file is), the folder flushed, so that a kill or a crash at any moment leaves the old file or the
// new one, never a part. A temporary that cannot be put in place is removed. Returns errno or 0.
int CommitTempBeside(const WalkedPath& at, int fd, const std::string& temp, bool noReplace);
// Removes what replacements of `name` that were killed left in the folder `dir`: temporaries of this
// machine whose process is gone, and any older than an hour (another machine's replacement takes
// seconds). Works on the walked folder itself, so it reaches nothing outside it.
void RemoveStaleTemps(int dir, const std::string& name);

}  // namespace folio::platform::internal

#endif  // FOLIOSET_PLATFORM_SRC_INTERNAL_H_
