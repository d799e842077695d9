// Helpers shared by the topics: error codes, file times, atomic replacement, Reset.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>

#include "internal.h"
#include "platform/control.h"

namespace folio::platform {
namespace internal {

namespace {
// FILETIME counts 100 ns from 1601-01-01; the unix epoch is this many of them later.
constexpr int64_t kUnixEpochIn100ns = 116444736000000000LL;

// Splits a 100 ns count into FILETIME's low and high 32-bit halves. A negative count is split as
// its two's-complement bits.
FILETIME FileTimeFrom100ns(int64_t v) {
  FILETIME ft;
  ft.dwLowDateTime = static_cast<DWORD>(static_cast<uint64_t>(v) & 0xFFFFFFFFu);
  ft.dwHighDateTime = static_cast<DWORD>(static_cast<uint64_t>(v) >> 32);
  return ft;
}

// Folder part of a Linux path: "a/b" gives "a", "/x" gives "/", "x" gives ".".
std::string ParentOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}
}  // namespace

// Sets the last error and returns FALSE, so a caller can write `return Fail(code)`.
BOOL Fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

// Maps an errno to the nearest Windows error. Codes not listed become ERROR_GEN_FAILURE.
DWORD ErrorFromErrno(int err, const std::string& linuxPath) {
  switch (err) {
    case 0:
      return ERROR_SUCCESS;
    case ENOENT: {
      // ENOENT alone does not say which part is missing. If the parent folder exists, only the
      // file is missing; otherwise a folder on the way is. stat follows links here.
      struct stat st;
      return stat(ParentOf(linuxPath).c_str(), &st) == 0 ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
    }
    case ENOTDIR:
      return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    // EISDIR, a folder where a file was expected, counts as access denied too.
    case EISDIR:
      return ERROR_ACCESS_DENIED;
    case EEXIST:
      return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY:
      return ERROR_DIR_NOT_EMPTY;
    case ENOSPC:
    case EDQUOT:
      return ERROR_DISK_FULL;
    case EXDEV:
      return ERROR_NOT_SAME_DEVICE;
    case ENAMETOOLONG:
      return ERROR_FILENAME_EXCED_RANGE;
    case ENOMEM:
      return ERROR_NOT_ENOUGH_MEMORY;
    case EBUSY:
    case ETXTBSY:
      return ERROR_SHARING_VIOLATION;
    default:
      return ERROR_GEN_FAILURE;
  }
}

// tv_nsec / 100 drops the last two digits: 1.000000199 s after the epoch is 10000001 ticks past
// kUnixEpochIn100ns.
FILETIME FileTimeFromTimespec(const struct timespec& ts) {
  return FileTimeFrom100ns(kUnixEpochIn100ns + static_cast<int64_t>(ts.tv_sec) * 10000000LL +
                           ts.tv_nsec / 100);
}

// Example: 0 ms gives kUnixEpochIn100ns itself, and 1 ms is 10000 ticks later.
FILETIME FileTimeFromUnixMillis(int64_t ms) { return FileTimeFrom100ns(kUnixEpochIn100ns + ms * 10000); }

// Reverse of FileTimeFromUnixMillis. The division truncates toward zero, so sub-millisecond ticks
// are dropped, and times before 1970 are rounded toward the epoch.
int64_t UnixMillisFromFileTime(const FILETIME& ft) {
  int64_t v = static_cast<int64_t>((static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime);
  return (v - kUnixEpochIn100ns) / 10000;
}

// Folders are marked as directories and anything else as archive. Read-only is set only when no
// one has a write bit, so 0444 is read-only but 0644 is not.
DWORD AttributesFromStat(const struct stat& st) {
  DWORD attributes = S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
  if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) attributes |= FILE_ATTRIBUTE_READONLY;
  return attributes;
}

namespace {

// 96 bits from the kernel's random source as hex: a temporary name nobody can guess ahead.
std::string RandomSuffix() {
  unsigned char bytes[12] = {};
  size_t got = 0;
  // getrandom may return fewer bytes than asked or be interrupted. The loop asks for the rest and
  // stops on any other error.
  while (got < sizeof bytes) {
    ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    got += static_cast<size_t>(n);
  }
  if (got < sizeof bytes) {  // no random source: the clock and a counter still keep names apart
    static std::atomic<uint64_t> counter{0};
    // The fallback fills only the first 8 bytes: the time, a counter in the high bits and a stack
    // address. The last 4 keep what was read, or zero.
    uint64_t mix = static_cast<uint64_t>(ClockNow()) ^ (++counter << 40) ^ reinterpret_cast<uintptr_t>(&got);
    std::memcpy(bytes, &mix, sizeof mix);
  }
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  // Each byte becomes two hex digits, high nibble first, giving 24 characters.
  for (unsigned char b : bytes) {
    out += kHex[b >> 4];
    out += kHex[b & 15];
  }
  return out;
}

// The step hook of ReplaceFileContents (tests hold a saver at a step with it).
std::mutex& HookMutex() {
  static std::mutex mu;
  return mu;
}
ReplaceStepHook& Hook() {
  static ReplaceStepHook hook;
  return hook;
}

// The hook is copied under the lock and the copy is called after releasing it. A hook may
// therefore call SetReplaceStepHook without deadlock, and a concurrent change cannot pull the
// function out from under a running call.
void RunHook(const std::string& path, ReplaceStep step) {
  ReplaceStepHook hook;
  {
    std::lock_guard lock(HookMutex());
    hook = Hook();
  }
  if (hook) hook(path, step);
}

// This Linux machine's name as a temporary's name carries it (letters, digits and '-' only), so that
// a temporary left on a shared folder is told from another machine's.
const std::string& LinuxHostName() {
  // Computed once, on first use. `raw` keeps its last byte zero so a truncated name still ends.
  // Each character other than a letter, digit or '-' becomes '_', so "my.host" gives "my_host",
  // and an empty result falls back to "host".
  static const std::string name = [] {
    char raw[256] = {};
    gethostname(raw, sizeof raw - 1);
    std::string out;
    for (const char* c = raw; *c != '\0'; ++c)
      out += std::isalnum(static_cast<unsigned char>(*c)) || *c == '-' ? *c : '_';
    return out.empty() ? std::string("host") : out;
  }();
  return name;
}

// Example: name "doc.txt" on host "box" gives ".~doc.txt.box."; CreateTempBeside then appends the
// pid and a random suffix.
std::string TempPrefix(const std::string& name) { return ".~" + name + "." + LinuxHostName() + "."; }

}  // namespace

// Clears leftover temporaries of `name` in `dir`. Any host's temporary goes once its modification
// time is over an hour old; this host's goes as soon as the process whose pid it carries is gone.
// Errors are ignored.
void RemoveStaleTemps(int dir, const std::string& name) {
  // A fresh descriptor for the folder, because fdopendir takes ownership of it and closedir closes
  // it. The caller's `dir` stays open.
  int listing = openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listing < 0) return;
  DIR* entries = fdopendir(listing);
  if (entries == nullptr) {
    close(listing);
    return;
  }
  const std::string any = ".~" + name + ".", mine = TempPrefix(name);
  const time_t now = time(nullptr);
  while (dirent* entry = readdir(entries)) {
    const std::string found = entry->d_name;
    if (found.compare(0, any.size(), any) != 0) continue;
    bool stale = false;
    if (found.compare(0, mine.size(), mine) == 0) {
      const long pid = std::strtol(found.c_str() + mine.size(), nullptr, 10);
      // kill with signal 0 only checks the pid. ESRCH means there is no such process, while EPERM
      // means the process exists under another user, so its file is kept.
      stale = pid > 0 && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
    }
    struct stat st;
    // AT_SYMLINK_NOFOLLOW means a link's own age counts, not its target's. The unlinkat below
    // likewise removes the link itself.
    if (!stale && fstatat(dir, found.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
      stale = now - st.st_mtime > 3600;
    if (stale) unlinkat(dir, found.c_str(), 0);
  }
  closedir(entries);
}

int CreateTempBeside(int dir, const std::string& name, mode_t mode, std::string* temp) {
  // Example name: ".~doc.txt.box.4242." followed by 24 hex digits.
  std::string prefix = TempPrefix(name) + std::to_string(getpid()) + ".";
  // O_EXCL with O_NOFOLLOW: a file or a link planted at the name makes this attempt fail, never
  // writes through it; another unguessable name is then tried.
  for (int attempt = 0; attempt < 16; ++attempt) {
    *temp = prefix + RandomSuffix();
    int fd = openat(dir, temp->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    // Any error other than EEXIST goes back at once, with errno left for the caller's error
    // mapping.
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  // After 16 names all turn out taken, EEXIST is reported.
  errno = EEXIST;
  return -1;
}

// Walks the Windows path to its folder and final name, then replaces the file found there.
DWORD ReplaceFileContents(const std::string& windowsPath, const std::string& contents, mode_t newFileMode) {
  WalkedPath at;
  if (DWORD error = at.Open(windowsPath); error != ERROR_SUCCESS) return error;
  return ReplaceWalked(at, contents, newFileMode);
}

DWORD ReplaceWalked(const WalkedPath& at, const std::string& contents, mode_t newFileMode) {
  if (at.name().empty()) return ERROR_ACCESS_DENIED;  // a drive's folder is not a file
  // lstat: a link at the file's own name is replaced by the rename, not followed, so its mode and
  // its target do not count.
  struct stat old;
  const bool found = at.Stat(&old);
  // Only a regular file counts as replaced and lends its mode. A link or other non-folder entry at
  // the name is simply renamed over and gets newFileMode.
  const bool existed = found && S_ISREG(old.st_mode);
  // A read-only file refuses replacement, as Windows does; so does a folder at the name.
  if (existed && (old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return ERROR_ACCESS_DENIED;
  if (found && S_ISDIR(old.st_mode)) return ERROR_ACCESS_DENIED;
  RemoveStaleTemps(at.dir(), at.name());
  std::string temp;
  // A new file gets the usual mode under the umask; a replaced one keeps the old file's mode.
  int fd = CreateTempBeside(at.dir(), at.name(), existed ? 0600 : newFileMode, &temp);
  if (fd < 0) return at.Error(errno);
  size_t done = 0;
  int err = 0;
  // write may be short or interrupted, so the loop continues from `done` until every byte is out.
  while (done < contents.size()) {
    ssize_t n = write(fd, contents.data() + done, contents.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      break;
    }
    done += static_cast<size_t>(n);
  }
  // fchmod sets the exact old bits, unaffected by the umask the 0600 create went through. The
  // descriptor stays writable whatever the new mode is.
  if (err == 0 && existed && fchmod(fd, old.st_mode & 07777) != 0) err = errno;
  // On failure the temporary is removed and the old file is left untouched.
  if (err != 0) {
    close(fd);
    unlinkat(at.dir(), temp.c_str(), 0);
    return at.Error(err);
  }
  // `false`: whatever stands at the name is replaced.
  err = CommitTempBeside(at, fd, temp, false);
  return err == 0 ? ERROR_SUCCESS : at.Error(err);
}

// Flushes, closes and renames the temporary over the name. It returns 0 or an errno, and `fd` is
// closed in every case. With `noReplace`, the rename fails with EEXIST if something stands at the
// name. On any failure the temporary is removed.
int CommitTempBeside(const WalkedPath& at, int fd, const std::string& temp, bool noReplace) {
  // fsync comes before the rename, so after a crash the name shows either the old file or the
  // complete new one. A failing close counts as an error too.
  int err = fsync(fd) != 0 ? errno : 0;
  if (close(fd) != 0 && err == 0) err = errno;
  // kWritten runs once the data is flushed but before the rename; kRenamed runs after the folder
  // sync.
  if (err == 0) RunHook(at.linuxPath(), ReplaceStep::kWritten);
  if (err == 0 &&
      renameat2(at.dir(), temp.c_str(), at.dir(), at.name().c_str(), noReplace ? RENAME_NOREPLACE : 0) != 0)
    err = errno;
  if (err != 0) {
    unlinkat(at.dir(), temp.c_str(), 0);
    return err;
  }
  // The rename reaches the disk with its folder.
  int dir = openat(at.dir(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    // Errors from the folder sync are ignored, because the rename has already happened.
    fsync(dir);
    close(dir);
  }
  RunHook(at.linuxPath(), ReplaceStep::kRenamed);
  return 0;
}

}  // namespace internal

// Exceptions, such as a failed allocation, come back as ERROR_NOT_ENOUGH_MEMORY. The mode is cut
// to permission bits, so 0100644 becomes 0644.
DWORD ReplaceFile(const std::string& windowsPath, const std::string& contents, unsigned newFileMode) {
  try {
    return internal::ReplaceFileContents(windowsPath, contents, static_cast<mode_t>(newFileMode & 07777));
  } catch (...) {
    return ERROR_NOT_ENOUGH_MEMORY;
  }
}

DWORD MakeFolders(const std::string& windowsPath) {
  try {
    return internal::MakeFolders(windowsPath);
  } catch (...) {
    return ERROR_NOT_ENOUGH_MEMORY;
  }
}

DWORD MakeFoldersBelow(const std::string& base, const std::string& relative) {
  try {
    return internal::MakeFoldersBelow(base, relative);
  } catch (...) {
    return ERROR_NOT_ENOUGH_MEMORY;
  }
}

DWORD ReplaceFileBelow(const std::string& base, const std::string& relative, const std::string& contents,
                       unsigned newFileMode) {
  try {
    internal::WalkedPath at;
    if (DWORD error = at.OpenBelow(base, relative); error != ERROR_SUCCESS) return error;
    return internal::ReplaceWalked(at, contents, static_cast<mode_t>(newFileMode & 07777));
  } catch (...) {
    return ERROR_NOT_ENOUGH_MEMORY;
  }
}

DWORD ReplaceLinuxFile(const std::string& linuxPath, const std::string& contents, unsigned newFileMode) {
  // Splits at the last '/': "/etc/x" gives folder "/" and name "x". With no slash, slash + 1 wraps
  // to 0, so "x" gives "." and "x", and only an empty path matches the size test. A path ending in
  // '/' has no file name.
  const size_t slash = linuxPath.rfind('/');
  if (linuxPath.empty() || slash + 1 == linuxPath.size()) return ERROR_INVALID_NAME;
  try {
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : linuxPath.substr(0, slash);
    return ReplaceFileBelow(folder, linuxPath.substr(slash + 1), contents, newFileMode);
  } catch (...) {
    return ERROR_NOT_ENOUGH_MEMORY;
  }
}

DWORD ReadFileBelow(const std::string& base, const std::string& relative, size_t maxBytes,
                    std::string* contents, FileStamp* stamp) {
  // Cleared first, so every failure, the exception path included, leaves `contents` empty.
  contents->clear();
  try {
    internal::WalkedPath at;
    if (DWORD error = at.OpenBelow(base, relative); error != ERROR_SUCCESS) return error;
    return internal::ReadWalked(at, maxBytes, contents, stamp);
  } catch (...) {
    return ERROR_NOT_ENOUGH_MEMORY;
  }
}

DWORD ReadLinuxFile(const std::string& linuxPath, size_t maxBytes, std::string* contents, FileStamp* stamp) {
  // Split as in ReplaceLinuxFile.
  const size_t slash = linuxPath.rfind('/');
  if (linuxPath.empty() || slash + 1 == linuxPath.size()) return ERROR_INVALID_NAME;
  try {
    const std::string folder = slash == std::string::npos ? "."
                               : slash == 0               ? "/"
                                                          : linuxPath.substr(0, slash);
    return ReadFileBelow(folder, linuxPath.substr(slash + 1), maxBytes, contents, stamp);
  } catch (...) {
    return ERROR_NOT_ENOUGH_MEMORY;
  }
}

DWORD DeleteFileBelow(const std::string& base, const std::string& relative) {
  try {
    internal::WalkedPath at;
    if (DWORD error = at.OpenBelow(base, relative); error != ERROR_SUCCESS) return error;
    return internal::DeleteWalked(at);
  } catch (...) {
    return ERROR_NOT_ENOUGH_MEMORY;
  }
}

// Short texts for the errors these file helpers return. Any other code is shown as "error "
// followed by its number.
std::string FileErrorText(DWORD error) {
  switch (error) {
    case ERROR_INVALID_NAME:
      return "the name is not one a file can have";
    case ERROR_PATH_NOT_FOUND:
      return "a folder on the way is missing";
    case ERROR_FILE_NOT_FOUND:
      return "there is no such file";
    case ERROR_ALREADY_EXISTS:
      return "a file stands where a folder is to be";
    case ERROR_ACCESS_DENIED:
      return "access denied (a read-only file, a folder at its name, or a link where a folder is to be)";
    case ERROR_DISK_FULL:
      return "the disk is full";
    case ERROR_STOPPED_ON_SYMLINK:
      return "a link stands at the name (nothing is read or written through it)";
    case ERROR_FILE_TOO_LARGE:
      return "the file is larger than such a file can be";
    default:
      return "error " + std::to_string(error);
  }
}

// Replaces the hook under HookMutex; an empty hook turns it off. A call already running keeps its
// own copy.
void SetReplaceStepHook(ReplaceStepHook hook) {
  std::lock_guard lock(internal::HookMutex());
  internal::Hook() = std::move(hook);
}

// The replace hook is cleared first, then each topic's state in turn; the clock, for one, returns
// to virtual mode at its default time.
void Reset() {
  SetReplaceStepHook(nullptr);
  internal::ResetPaths();
  internal::ResetSystemInfo();
  internal::ResetClock();
  internal::ResetUi();
  internal::ResetMenus();
  internal::ResetKeys();
  internal::ResetClipboard();
  internal::ResetProcesses();
  internal::ResetMissingFile();
}

}  // namespace folio::platform
