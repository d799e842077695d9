// Copy, create, remove, delete, move, attributes; the C runtime's fopen on Windows paths.
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <string>
#include <utility>

#include "internal.h"
#include "platform/missing_file.h"
#include "win32/crt.h"

namespace folio::platform {
namespace {

// The last file looked for and not found, for a user interface to name beside a "missing" message.
struct MissingFile {
  std::mutex mu;
  std::string path;
};

MissingFile& Missing() {
  // Allocated once and never destroyed, so it outlives static destruction, like the clock's state.
  static auto* state = new MissingFile;
  return *state;
}

using internal::ErrorFromErrno;
using internal::Fail;

// Read-only in the Windows sense: no write bit for owner, group or others.
bool IsReadOnly(const struct stat& st) { return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0; }

// Copies the bytes of `from` into the new file `to`; returns errno or 0.
int CopyBytes(int from, int to) {
  // Uses a 64 KiB stack buffer. Each read is written out in full, resuming after short or
  // interrupted writes, and 0 is returned at the source's end.
  char chunk[65536];
  for (;;) {
    ssize_t n = read(from, chunk, sizeof chunk);
    if (n == 0) return 0;
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    for (ssize_t done = 0; done < n;) {
      ssize_t w = write(to, chunk + done, static_cast<size_t>(n - done));
      if (w < 0) {
        if (errno == EINTR) continue;
        return errno;
      }
      done += w;
    }
  }
}

// Opens the source of a copy for reading: as mapped (a link followed, as Windows follows one), or
// through no link at all. -1 with the Windows error in *error.
int OpenSource(LPCSTR existingFile, bool throughLinks, DWORD* error) {
  // The mapped path is opened with open(2), which follows links anywhere along it. The walked form
  // refuses links, and OpenWalkedForReading refuses one at the last name.
  if (throughLinks) {
    auto src = internal::MapWindowsPath(existingFile);
    // The comma expression sets `*error` and then yields -1.
    if (!src) return *error = ERROR_INVALID_NAME, -1;
    int in = open(src->c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) *error = ErrorFromErrno(errno, *src);
    return in;
  }
  internal::WalkedPath src;
  if ((*error = src.Open(existingFile)) != ERROR_SUCCESS) return -1;
  // An empty name means the path named a drive's own folder, which cannot be read as a file.
  if (src.name().empty()) return *error = ERROR_ACCESS_DENIED, -1;
  return internal::OpenWalkedForReading(src, error);
}

BOOL CopyFileImpl(LPCSTR existingFile, LPCSTR newFile, BOOL failIfExists, bool throughLinks) {
  if (existingFile == nullptr || newFile == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  // Checked before the target is walked, so a bad source name is reported ahead of any target
  // error.
  if (throughLinks && !internal::MapWindowsPath(existingFile)) return Fail(ERROR_INVALID_NAME);
  internal::WalkedPath dst;
  if (DWORD error = dst.Open(newFile); error != ERROR_SUCCESS) return Fail(error);
  if (dst.name().empty()) return Fail(ERROR_ACCESS_DENIED);
  DWORD openError = ERROR_SUCCESS;
  int in = OpenSource(existingFile, throughLinks, &openError);
  if (in < 0) return Fail(openError);
  struct stat st;
  // fstat on the opened descriptor, so the checks apply to exactly what will be read.
  if (fstat(in, &st) != 0 || S_ISDIR(st.st_mode)) {
    close(in);
    return Fail(ERROR_ACCESS_DENIED);
  }
  // A link at the target's name is replaced by the rename, never written through.
  struct stat target;
  // Stat reports a link as itself, so a link at the target name passes the folder and read-only
  // tests by its own type.
  if (dst.Stat(&target)) {
    DWORD error = ERROR_SUCCESS;
    if (failIfExists) {
      error = ERROR_FILE_EXISTS;
    } else if (S_ISDIR(target.st_mode) || (S_ISREG(target.st_mode) && IsReadOnly(target))) {
      error = ERROR_ACCESS_DENIED;
    } else if (target.st_dev == st.st_dev && target.st_ino == st.st_ino) {
      error = ERROR_SHARING_VIOLATION;  // a file copied onto itself
    }
    if (error != ERROR_SUCCESS) {
      close(in);
      return Fail(error);
    }
  }
  // The copy is written beside the target and renamed over it: a copy killed half way leaves the old
  // file whole, and its temporary is cleared by the next copy to that name.
  internal::RemoveStaleTemps(dst.dir(), dst.name());
  std::string temp;
  // The temporary is 0600 while the copy is written; the source's mode is set once the bytes are
  // in.
  int out = internal::CreateTempBeside(dst.dir(), dst.name(), 0600, &temp);
  if (out < 0) {
    int err = errno;
    close(in);
    return Fail(dst.Error(err));
  }
  // The source is closed as soon as its bytes are copied. Any error from here on also removes the
  // temporary.
  int err = CopyBytes(in, out);
  close(in);
  // Windows keeps the source's last-write time and read-only state on the copy.
  if (err == 0 && fchmod(out, st.st_mode & 07777) != 0) err = errno;
  // futimens comes after all writes, since a write would move the modification time again. Access
  // and write times are both taken from the source.
  struct timespec times[2] = {st.st_atim, st.st_mtim};
  if (err == 0 && futimens(out, times) != 0) err = errno;
  if (err != 0) {
    close(out);
    unlinkat(dst.dir(), temp.c_str(), 0);
    return Fail(dst.Error(err));
  }
  // With failIfExists a target that appeared meanwhile is still not replaced.
  err = internal::CommitTempBeside(dst, out, temp, failIfExists);
  // EEXIST here means a file appeared at the name during a fail-if-exists copy. CommitTempBeside
  // has already removed the temporary.
  if (err != 0) return Fail(err == EEXIST ? ERROR_FILE_EXISTS : dst.Error(err));
  return TRUE;
}

// The open(2) flags of a C runtime mode for writing ("w", "a", "r+", ...); 0 for a read-only mode.
int WriteFlags(const char* mode) {
  // Examples: "r" and "rb" give 0; "r+" gives O_RDWR; "w" gives O_CREAT|O_TRUNC|O_WRONLY; "a+"
  // gives O_CREAT|O_APPEND|O_RDWR. An 'x' anywhere adds O_EXCL, and an empty mode counts as "r".
  const std::string m = mode;
  const bool plus = m.find('+') != std::string::npos;
  int flags = 0;
  switch (m.empty() ? 'r' : m[0]) {
    case 'w':
      flags = O_CREAT | O_TRUNC;
      break;
    case 'a':
      flags = O_CREAT | O_APPEND;
      break;
    default:
      if (!plus) return 0;
  }
  if (m.find('x') != std::string::npos) flags |= O_EXCL;
  return flags | (plus ? O_RDWR : O_WRONLY);
}

}  // namespace

namespace internal {
void NoteMissingFile(const std::string& windowsPath) {
  MissingFile& m = Missing();
  std::lock_guard lock(m.mu);
  // At most 1024 characters are kept, whatever the path's length.
  m.path = windowsPath.substr(0, 1024);
}
// Discards the note by taking it.
void ResetMissingFile() { TakeMissingFile(); }
}  // namespace internal

// Returns the last missing path and clears it, so a second call gives an empty string until
// another lookup fails.
std::string TakeMissingFile() {
  MissingFile& m = Missing();
  std::lock_guard lock(m.mu);
  return std::exchange(m.path, std::string());
}

namespace internal {

int OpenWalkedForReading(const WalkedPath& file, DWORD* error) {
  // O_NOFOLLOW makes a link at the last name fail with ELOOP. O_NONBLOCK keeps the open of a pipe
  // from waiting for a writer.
  int fd = openat(file.dir(), file.name().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    const int err = errno;
    struct stat st;
    *error =
        err == ELOOP || (file.Stat(&st) && S_ISLNK(st.st_mode)) ? ERROR_STOPPED_ON_SYMLINK : file.Error(err);
    return -1;
  }
  // Only a file is read: a folder, a device or a pipe planted at the name is refused (a pipe opened
  // without waiting, so that nobody can hold the reader at its open).
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    *error = ERROR_ACCESS_DENIED;
    return -1;
  }
  // Back to blocking reads, now that the descriptor is known to be a regular file.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  *error = ERROR_SUCCESS;
  return fd;
}

// Reads the whole regular file at the walked name, provided it is at most maxBytes long.
// `contents` is empty on every failure.
DWORD ReadWalked(const WalkedPath& file, size_t maxBytes, std::string* contents, FileStamp* stamp) {
  contents->clear();
  if (file.name().empty()) return ERROR_ACCESS_DENIED;
  DWORD error = ERROR_SUCCESS;
  const int fd = OpenWalkedForReading(file, &error);
  if (fd < 0) return error;
  struct stat st;
  if (fstat(fd, &st) != 0) {
    close(fd);
    return ERROR_ACCESS_DENIED;
  }
  // The stamp is filled before the size test, so a caller gets size and time even with
  // ERROR_FILE_TOO_LARGE. Example: 2 s and 5 ns give mtimeNs 2000000005.
  if (stamp != nullptr) {
    stamp->size = st.st_size;
    stamp->mtimeNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  }
  // maxBytes 0 still accepts an empty file.
  if (static_cast<uint64_t>(st.st_size) > maxBytes) {
    close(fd);
    return ERROR_FILE_TOO_LARGE;
  }
  char chunk[65536];
  int err = 0;
  for (;;) {
    ssize_t n = read(fd, chunk, sizeof chunk);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      break;
    }
    // A file that grew past the bound while it was read is refused all the same.
    if (contents->size() + static_cast<size_t>(n) > maxBytes) {
      close(fd);
      contents->clear();
      return ERROR_FILE_TOO_LARGE;
    }
    contents->append(chunk, static_cast<size_t>(n));
  }
  close(fd);
  // A read error discards whatever was read so far.
  if (err != 0) {
    contents->clear();
    return file.Error(err);
  }
  return ERROR_SUCCESS;
}

DWORD DeleteWalked(const WalkedPath& file) {
  // An empty name is a drive's own folder, which is never deleted.
  if (file.name().empty()) return ERROR_ACCESS_DENIED;
  struct stat st;
  if (!file.Stat(&st)) return file.Error(errno);
  // Folders are refused, and so is a read-only entry other than a link. A link is removed whatever
  // its own mode bits are.
  if (S_ISDIR(st.st_mode) || (!S_ISLNK(st.st_mode) && IsReadOnly(st))) return ERROR_ACCESS_DENIED;
  // A link at the last name is removed itself, never what it points at.
  if (unlinkat(file.dir(), file.name().c_str(), 0) != 0) return file.Error(errno);
  return ERROR_SUCCESS;
}

}  // namespace internal
}  // namespace folio::platform

using folio::platform::internal::ErrorFromErrno;
using folio::platform::internal::Fail;
using folio::platform::internal::MapWindowsPath;
using folio::platform::internal::WalkedPath;

extern "C" {

// Follows links in the source path, as Windows does. The target is never written through a link.
FOLIOWIN_API BOOL WINAPI CopyFileA(LPCSTR existingFile, LPCSTR newFile, BOOL failIfExists) {
  try {
    return folio::platform::CopyFileImpl(existingFile, newFile, failIfExists, true);
  } catch (...) {
    return Fail(ERROR_NOT_ENOUGH_MEMORY);
  }
}

// The same copy with the source walked too, so a link in the source path stops it.
FOLIOWIN_API BOOL CopyFileNoLinkA(const char* existingFile, const char* newFile, BOOL failIfExists) {
  try {
    return folio::platform::CopyFileImpl(existingFile, newFile, failIfExists, false);
  } catch (...) {
    return Fail(ERROR_NOT_ENOUGH_MEMORY);
  }
}

FOLIOWIN_API BOOL WINAPI CreateDirectoryA(LPCSTR path, LPSECURITY_ATTRIBUTES) {
  try {
    if (path == nullptr) return Fail(ERROR_PATH_NOT_FOUND);
    WalkedPath dir;
    if (DWORD error = dir.Open(path); error != ERROR_SUCCESS) return Fail(error);
    // An empty name means the path is a drive's own folder, which exists already.
    if (dir.name().empty()) return Fail(ERROR_ALREADY_EXISTS);
    // 0777 is narrowed by the process umask. A file or link already at the name makes mkdirat fail
    // with EEXIST.
    if (mkdirat(dir.dir(), dir.name().c_str(), 0777) != 0) return Fail(dir.Error(errno));
    return TRUE;
  } catch (...) {
    return Fail(ERROR_NOT_ENOUGH_MEMORY);
  }
}

FOLIOWIN_API BOOL WINAPI RemoveDirectoryA(LPCSTR path) {
  try {
    if (path == nullptr) return Fail(ERROR_PATH_NOT_FOUND);
    WalkedPath dir;
    if (DWORD error = dir.Open(path); error != ERROR_SUCCESS) return Fail(error);
    if (dir.name().empty()) return Fail(ERROR_ACCESS_DENIED);  // a drive's own folder stays
    struct stat st;
    // Stat sees a link at the name as a link, so the S_ISDIR test rejects it with ERROR_DIRECTORY
    // rather than removing a folder through it.
    if (!dir.Stat(&st)) return Fail(dir.Error(errno));
    if (!S_ISDIR(st.st_mode)) return Fail(ERROR_DIRECTORY);
    if (unlinkat(dir.dir(), dir.name().c_str(), AT_REMOVEDIR) != 0) {
      // POSIX lets rmdir report a non-empty folder as either EEXIST or ENOTEMPTY; the first is
      // mapped here.
      return Fail(errno == EEXIST ? ERROR_DIR_NOT_EMPTY : dir.Error(errno));
    }
    return TRUE;
  } catch (...) {
    return Fail(ERROR_NOT_ENOUGH_MEMORY);
  }
}

FOLIOWIN_API BOOL WINAPI DeleteFileA(LPCSTR path) {
  try {
    if (path == nullptr) return Fail(ERROR_PATH_NOT_FOUND);
    WalkedPath file;
    if (DWORD error = file.Open(path); error != ERROR_SUCCESS) return Fail(error);
    DWORD error = folio::platform::internal::DeleteWalked(file);
    return error == ERROR_SUCCESS ? TRUE : Fail(error);
  } catch (...) {
    return Fail(ERROR_NOT_ENOUGH_MEMORY);
  }
}

FOLIOWIN_API BOOL WINAPI MoveFileA(LPCSTR existingFile, LPCSTR newFile) {
  try {
    if (existingFile == nullptr || newFile == nullptr) return Fail(ERROR_INVALID_PARAMETER);
    WalkedPath src, dst;
    if (DWORD error = src.Open(existingFile); error != ERROR_SUCCESS) return Fail(error);
    if (DWORD error = dst.Open(newFile); error != ERROR_SUCCESS) return Fail(error);
    if (src.name().empty() || dst.name().empty()) return Fail(ERROR_ACCESS_DENIED);
    struct stat st;
    // The source is checked first, so a missing source is reported as such and not as the target's
    // error.
    if (!src.Stat(&st)) return Fail(src.Error(errno));
    // RENAME_NOREPLACE refuses to overwrite in the same atomic step as the rename, leaving no gap
    // for a file to appear between a check and the move.
    if (renameat2(src.dir(), src.name().c_str(), dst.dir(), dst.name().c_str(), RENAME_NOREPLACE) != 0) {
      return Fail(errno == EEXIST ? ERROR_ALREADY_EXISTS : dst.Error(errno));
    }
    return TRUE;
  } catch (...) {
    return Fail(ERROR_NOT_ENOUGH_MEMORY);
  }
}

FOLIOWIN_API BOOL WINAPI MoveFileExA(LPCSTR existingFile, LPCSTR newFile, DWORD flags) {
  // Only MOVEFILE_REPLACE_EXISTING changes the behaviour. Without it this is MoveFileA, and other
  // flags are ignored.
  if ((flags & MOVEFILE_REPLACE_EXISTING) == 0) return MoveFileA(existingFile, newFile);
  try {
    if (existingFile == nullptr || newFile == nullptr) return Fail(ERROR_INVALID_PARAMETER);
    WalkedPath src, dst;
    if (DWORD error = src.Open(existingFile); error != ERROR_SUCCESS) return Fail(error);
    if (DWORD error = dst.Open(newFile); error != ERROR_SUCCESS) return Fail(error);
    if (src.name().empty() || dst.name().empty()) return Fail(ERROR_ACCESS_DENIED);
    struct stat st;
    if (!src.Stat(&st)) return Fail(src.Error(errno));
    struct stat target;
    // A folder at the target is refused. renameat replaces a file or link there atomically, and a
    // folder source over a non-folder fails in renameat itself.
    if (dst.Stat(&target) && S_ISDIR(target.st_mode)) return Fail(ERROR_ACCESS_DENIED);
    if (renameat(src.dir(), src.name().c_str(), dst.dir(), dst.name().c_str()) != 0) return Fail(dst.Error(errno));
    return TRUE;
  } catch (...) {
    return Fail(ERROR_NOT_ENOUGH_MEMORY);
  }
}

FOLIOWIN_API FILE* OpenWindowsFile(const char* path, const char* mode) {
  try {
    if (path == nullptr || mode == nullptr) {
      errno = EINVAL;
      return nullptr;
    }
    // Modes that only read go through the mapped path and follow links, as fopen does. Any mode
    // that can write is opened through the walk instead.
    const int flags = folio::platform::WriteFlags(mode);
    if (flags == 0) {
      auto file = MapWindowsPath(path);
      if (!file) {
        errno = EINVAL;
        return nullptr;
      }
      return std::fopen(file->c_str(), mode);
    }
    // Writing: through no link, neither at a folder on the way nor at the file's own name.
    WalkedPath file;
    if (DWORD error = file.Open(path); error != ERROR_SUCCESS || file.name().empty()) {
      // Turns the walk's Windows error back into an errno: a bad name gives EINVAL, a missing
      // folder gives ENOENT, and anything else, a drive's own folder included, gives EACCES.
      errno = error == ERROR_INVALID_NAME ? EINVAL : error == ERROR_PATH_NOT_FOUND ? ENOENT : EACCES;
      return nullptr;
    }
    // 0666 is narrowed by the umask, and O_NOFOLLOW makes a link at the name fail with ELOOP.
    // openat's errno is left as it is for the caller.
    int fd = openat(file.dir(), file.name().c_str(), flags | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    // fdopen takes the descriptor only on success, so on failure it is closed here.
    FILE* f = fdopen(fd, mode);
    if (f == nullptr) close(fd);
    return f;
  } catch (...) {
    errno = ENOMEM;
    return nullptr;
  }
}

FOLIOWIN_API BOOL ReplaceWindowsFile(const char* path, const void* data, size_t size) {
  try {
    // A null data pointer is allowed only with size 0, which gives an empty file.
    if (path == nullptr || (data == nullptr && size != 0)) return Fail(ERROR_INVALID_PARAMETER);
    std::string contents(static_cast<const char*>(data), size);
    // The file is replaced through a temporary beside it, keeping the old file's mode when there
    // is one.
    DWORD error = folio::platform::internal::ReplaceFileContents(path, contents);
    return error == ERROR_SUCCESS ? TRUE : Fail(error);
  } catch (...) {
    return Fail(ERROR_NOT_ENOUGH_MEMORY);
  }
}

// Returns the open descriptor as the lock's token, or -1 with the last error set. The lock lasts
// until UnlockWindowsFile closes the descriptor.
FOLIOWIN_API int LockWindowsFile(const char* path) {
  try {
    if (path == nullptr) return Fail(ERROR_INVALID_PARAMETER), -1;
    WalkedPath file;
    if (DWORD error = file.Open(path); error != ERROR_SUCCESS) return Fail(error), -1;
    if (file.name().empty()) return Fail(ERROR_ACCESS_DENIED), -1;
    // Creates the file when it is missing so there is something to lock. No link at the name is
    // followed.
    int fd = openat(file.dir(), file.name().c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return Fail(file.Error(errno)), -1;
    // flock is exclusive and non-blocking: a lock held through another open description fails at
    // once with EWOULDBLOCK, reported as ERROR_LOCK_VIOLATION.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int err = errno;
      close(fd);
      return Fail(err == EWOULDBLOCK ? ERROR_LOCK_VIOLATION : file.Error(err)), -1;
    }
    return fd;
  } catch (...) {
    return Fail(ERROR_NOT_ENOUGH_MEMORY), -1;
  }
}

// Closing the descriptor releases the flock. Negative tokens are ignored.
FOLIOWIN_API void UnlockWindowsFile(int token) {
  if (token >= 0) close(token);
}

FOLIOWIN_API BOOL AppendWindowsFile(const char* path, const void* data, size_t size) {
  try {
    if (path == nullptr || (data == nullptr && size != 0)) return Fail(ERROR_INVALID_PARAMETER);
    WalkedPath file;
    if (DWORD error = file.Open(path); error != ERROR_SUCCESS) return Fail(error);
    if (file.name().empty()) return Fail(ERROR_ACCESS_DENIED);
    // O_APPEND puts each write at the end. When the file is missing it is created with 0666 under
    // the umask.
    int fd = openat(file.dir(), file.name().c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return Fail(file.Error(errno));
    const char* bytes = static_cast<const char*>(data);
    size_t done = 0;
    int err = 0;
    while (done < size) {
      ssize_t n = write(fd, bytes + done, size - done);
      if (n < 0) {
        if (errno == EINTR) continue;
        err = errno;
        break;
      }
      done += static_cast<size_t>(n);
    }
    // A close error is reported too, when all the writes succeeded.
    if (close(fd) != 0 && err == 0) err = errno;
    return err == 0 ? TRUE : Fail(file.Error(err));
  } catch (...) {
    return Fail(ERROR_NOT_ENOUGH_MEMORY);
  }
}

FOLIOWIN_API DWORD WINAPI GetFileAttributesA(LPCSTR path) {
  try {
    if (path == nullptr) return Fail(ERROR_PATH_NOT_FOUND), INVALID_FILE_ATTRIBUTES;
    auto file = MapWindowsPath(path);
    if (!file) return Fail(ERROR_INVALID_NAME), INVALID_FILE_ATTRIBUTES;
    struct stat st;
    // lstat, so a link is seen as a link. Any failure, not only a missing file, notes the path for
    // TakeMissingFile.
    if (lstat(file->c_str(), &st) != 0) {
      folio::platform::internal::NoteMissingFile(path);
      return Fail(ErrorFromErrno(errno, *file)), INVALID_FILE_ATTRIBUTES;
    }
    if (!S_ISLNK(st.st_mode)) return folio::platform::internal::AttributesFromStat(st);
    struct stat target;
    // A link reports its target's attributes plus FILE_ATTRIBUTE_REPARSE_POINT. A link whose
    // target cannot be reached counts as an archive file.
    DWORD pointedAt = stat(file->c_str(), &target) == 0
                          ? folio::platform::internal::AttributesFromStat(target)
                          : FILE_ATTRIBUTE_ARCHIVE;
    return pointedAt | FILE_ATTRIBUTE_REPARSE_POINT;
  } catch (...) {
    return Fail(ERROR_NOT_ENOUGH_MEMORY), INVALID_FILE_ATTRIBUTES;
  }
}

FOLIOWIN_API BOOL WINAPI GetFileAttributesExA(LPCSTR path, GET_FILEEX_INFO_LEVELS level, LPVOID info) {
  using namespace folio::platform::internal;
  try {
    if (path == nullptr || info == nullptr || level != GetFileExInfoStandard) {
      return Fail(ERROR_INVALID_PARAMETER);
    }
    auto file = MapWindowsPath(path);
    if (!file) return Fail(ERROR_INVALID_NAME);
    struct stat st;
    // stat follows links, so these values describe the target.
    if (stat(file->c_str(), &st) != 0) return Fail(ErrorFromErrno(errno, *file));
    auto* data = static_cast<WIN32_FILE_ATTRIBUTE_DATA*>(info);
    data->dwFileAttributes = AttributesFromStat(st);
    data->ftLastWriteTime = FileTimeFromTimespec(st.st_mtim);
    // The creation time is given the last write time.
    data->ftCreationTime = data->ftLastWriteTime;
    data->ftLastAccessTime = FileTimeFromTimespec(st.st_atim);
    // Folders report size 0. The 64-bit size is split into high and low DWORDs: 5 GiB gives high 1
    // and low 1073741824.
    uint64_t size = S_ISDIR(st.st_mode) ? 0 : static_cast<uint64_t>(st.st_size);
    data->nFileSizeHigh = static_cast<DWORD>(size >> 32);
    data->nFileSizeLow = static_cast<DWORD>(size & 0xFFFFFFFFu);
    return TRUE;
  } catch (...) {
    return Fail(ERROR_NOT_ENOUGH_MEMORY);
  }
}

FOLIOWIN_API BOOL WINAPI SetFileAttributesA(LPCSTR path, DWORD attributes) {
  try {
    if (path == nullptr) return Fail(ERROR_PATH_NOT_FOUND);
    WalkedPath file;
    if (DWORD error = file.Open(path); error != ERROR_SUCCESS) return Fail(error);
    struct stat st;
    if (!file.Stat(&st)) return Fail(file.Error(errno));
    // Folders accept any attributes, and nothing is changed.
    if (S_ISDIR(st.st_mode)) return TRUE;
    // A link's own attributes are not kept on Linux; what it points at is not changed through it.
    if (S_ISLNK(st.st_mode)) return Fail(ERROR_ACCESS_DENIED);
    mode_t mode = st.st_mode & 07777;
    // Read-only clears every write bit; otherwise only the owner's write bit is added. So 0644
    // with FILE_ATTRIBUTE_READONLY gives 0444, and 0444 without it gives 0644. Other attribute
    // bits are ignored.
    mode = (attributes & FILE_ATTRIBUTE_READONLY) != 0 ? (mode & ~(S_IWUSR | S_IWGRP | S_IWOTH)) : (mode | S_IWUSR);
    // fchmodat with flags 0 would follow a link, but links were refused above.
    if (fchmodat(file.dir(), file.name().c_str(), mode, 0) != 0) return Fail(file.Error(errno));
    return TRUE;
  } catch (...) {
    return Fail(ERROR_NOT_ENOUGH_MEMORY);
  }
}

}  // extern "C"
