// Copy, create, remove, delete, move, attributes; the C runtime's fopen on Windows paths.
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "internal.h"
#include "win32/crt.h"

namespace folio::platform {
namespace {

using internal::ErrorFromErrno;
using internal::Fail;

bool IsReadOnly(const struct stat& st) { return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0; }

// Copies the bytes of `from` into the new file `to`; returns errno or 0.
int CopyBytes(int from, int to) {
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

BOOL CopyFileImpl(LPCSTR existingFile, LPCSTR newFile, BOOL failIfExists) {
  if (existingFile == nullptr || newFile == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  auto src = internal::MapWindowsPath(existingFile);
  auto dst = internal::MapWindowsPath(newFile);
  if (!src || !dst) return Fail(ERROR_INVALID_NAME);
  int in = open(src->c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return Fail(ErrorFromErrno(errno, *src));
  struct stat st;
  if (fstat(in, &st) != 0 || S_ISDIR(st.st_mode)) {
    close(in);
    return Fail(ERROR_ACCESS_DENIED);
  }
  struct stat target;
  if (stat(dst->c_str(), &target) == 0) {
    DWORD error = ERROR_SUCCESS;
    if (failIfExists) {
      error = ERROR_FILE_EXISTS;
    } else if (S_ISDIR(target.st_mode) || IsReadOnly(target)) {
      error = ERROR_ACCESS_DENIED;
    } else if (target.st_dev == st.st_dev && target.st_ino == st.st_ino) {
      error = ERROR_SHARING_VIOLATION;  // a file copied onto itself
    }
    if (error != ERROR_SUCCESS) {
      close(in);
      return Fail(error);
    }
  }
  std::string temp;
  int out = internal::CreateTempBeside(*dst, 0600, &temp);
  if (out < 0) {
    int err = errno;
    close(in);
    return Fail(ErrorFromErrno(err, *dst));
  }
  int err = CopyBytes(in, out);
  close(in);
  // Windows keeps the source's last-write time and read-only state on the copy.
  if (err == 0 && fchmod(out, st.st_mode & 07777) != 0) err = errno;
  struct timespec times[2] = {st.st_atim, st.st_mtim};
  if (err == 0 && futimens(out, times) != 0) err = errno;
  if (close(out) != 0 && err == 0) err = errno;
  if (err == 0) {
    // With failIfExists a target that appeared meanwhile is still not replaced.
    int r = failIfExists ? renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, dst->c_str(), RENAME_NOREPLACE)
                         : rename(temp.c_str(), dst->c_str());
    if (r != 0) err = errno == EEXIST ? EEXIST : errno;
  }
  if (err != 0) {
    unlink(temp.c_str());
    return Fail(err == EEXIST ? ERROR_FILE_EXISTS : ErrorFromErrno(err, *dst));
  }
  return TRUE;
}

}  // namespace
}  // namespace folio::platform

using folio::platform::internal::ErrorFromErrno;
using folio::platform::internal::Fail;
using folio::platform::internal::MapWindowsPath;

extern "C" {

FOLIOWIN_API BOOL WINAPI CopyFileA(LPCSTR existingFile, LPCSTR newFile, BOOL failIfExists) {
  try {
    return folio::platform::CopyFileImpl(existingFile, newFile, failIfExists);
  } catch (...) {
    return Fail(ERROR_NOT_ENOUGH_MEMORY);
  }
}

FOLIOWIN_API BOOL WINAPI CreateDirectoryA(LPCSTR path, LPSECURITY_ATTRIBUTES) {
  try {
    if (path == nullptr) return Fail(ERROR_PATH_NOT_FOUND);
    auto dir = MapWindowsPath(path);
    if (!dir) return Fail(ERROR_INVALID_NAME);
    if (mkdir(dir->c_str(), 0777) != 0) return Fail(ErrorFromErrno(errno, *dir));
    return TRUE;
  } catch (...) {
    return Fail(ERROR_NOT_ENOUGH_MEMORY);
  }
}

FOLIOWIN_API BOOL WINAPI RemoveDirectoryA(LPCSTR path) {
  try {
    if (path == nullptr) return Fail(ERROR_PATH_NOT_FOUND);
    auto dir = MapWindowsPath(path);
    if (!dir) return Fail(ERROR_INVALID_NAME);
    struct stat st;
    if (lstat(dir->c_str(), &st) != 0) return Fail(ErrorFromErrno(errno, *dir));
    if (!S_ISDIR(st.st_mode)) return Fail(ERROR_DIRECTORY);
    if (rmdir(dir->c_str()) != 0) return Fail(errno == EEXIST ? ERROR_DIR_NOT_EMPTY : ErrorFromErrno(errno, *dir));
    return TRUE;
  } catch (...) {
    return Fail(ERROR_NOT_ENOUGH_MEMORY);
  }
}

FOLIOWIN_API BOOL WINAPI DeleteFileA(LPCSTR path) {
  try {
    if (path == nullptr) return Fail(ERROR_PATH_NOT_FOUND);
    auto file = MapWindowsPath(path);
    if (!file) return Fail(ERROR_INVALID_NAME);
    struct stat st;
    if (lstat(file->c_str(), &st) != 0) return Fail(ErrorFromErrno(errno, *file));
    if (S_ISDIR(st.st_mode) || (!S_ISLNK(st.st_mode) && folio::platform::IsReadOnly(st))) {
      return Fail(ERROR_ACCESS_DENIED);
    }
    if (unlink(file->c_str()) != 0) return Fail(ErrorFromErrno(errno, *file));
    return TRUE;
  } catch (...) {
    return Fail(ERROR_NOT_ENOUGH_MEMORY);
  }
}

FOLIOWIN_API BOOL WINAPI MoveFileA(LPCSTR existingFile, LPCSTR newFile) {
  try {
    if (existingFile == nullptr || newFile == nullptr) return Fail(ERROR_INVALID_PARAMETER);
    auto src = MapWindowsPath(existingFile);
    auto dst = MapWindowsPath(newFile);
    if (!src || !dst) return Fail(ERROR_INVALID_NAME);
    struct stat st;
    if (lstat(src->c_str(), &st) != 0) return Fail(ErrorFromErrno(errno, *src));
    if (renameat2(AT_FDCWD, src->c_str(), AT_FDCWD, dst->c_str(), RENAME_NOREPLACE) != 0) {
      return Fail(ErrorFromErrno(errno, *dst));
    }
    return TRUE;
  } catch (...) {
    return Fail(ERROR_NOT_ENOUGH_MEMORY);
  }
}

FOLIOWIN_API BOOL WINAPI MoveFileExA(LPCSTR existingFile, LPCSTR newFile, DWORD flags) {
  if ((flags & MOVEFILE_REPLACE_EXISTING) == 0) return MoveFileA(existingFile, newFile);
  try {
    if (existingFile == nullptr || newFile == nullptr) return Fail(ERROR_INVALID_PARAMETER);
    auto src = MapWindowsPath(existingFile);
    auto dst = MapWindowsPath(newFile);
    if (!src || !dst) return Fail(ERROR_INVALID_NAME);
    struct stat st;
    if (lstat(src->c_str(), &st) != 0) return Fail(ErrorFromErrno(errno, *src));
    struct stat target;
    if (stat(dst->c_str(), &target) == 0 && S_ISDIR(target.st_mode)) return Fail(ERROR_ACCESS_DENIED);
    if (rename(src->c_str(), dst->c_str()) != 0) return Fail(ErrorFromErrno(errno, *dst));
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
    auto file = MapWindowsPath(path);
    if (!file) {
      errno = EINVAL;
      return nullptr;
    }
    return std::fopen(file->c_str(), mode);
  } catch (...) {
    errno = ENOMEM;
    return nullptr;
  }
}

FOLIOWIN_API BOOL ReplaceWindowsFile(const char* path, const void* data, size_t size) {
  try {
    if (path == nullptr || (data == nullptr && size != 0)) return Fail(ERROR_INVALID_PARAMETER);
    auto file = MapWindowsPath(path);
    if (!file) return Fail(ERROR_INVALID_NAME);
    std::string contents(static_cast<const char*>(data), size);
    DWORD error = folio::platform::internal::ReplaceFileContents(*file, contents);
    return error == ERROR_SUCCESS ? TRUE : Fail(error);
  } catch (...) {
    return Fail(ERROR_NOT_ENOUGH_MEMORY);
  }
}

FOLIOWIN_API int LockWindowsFile(const char* path) {
  try {
    if (path == nullptr) return Fail(ERROR_INVALID_PARAMETER), -1;
    auto file = MapWindowsPath(path);
    if (!file) return Fail(ERROR_INVALID_NAME), -1;
    int fd = open(file->c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return Fail(errno == ELOOP ? ERROR_ACCESS_DENIED : ErrorFromErrno(errno, *file)), -1;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int err = errno;
      close(fd);
      return Fail(err == EWOULDBLOCK ? ERROR_LOCK_VIOLATION : ErrorFromErrno(err, *file)), -1;
    }
    return fd;
  } catch (...) {
    return Fail(ERROR_NOT_ENOUGH_MEMORY), -1;
  }
}

FOLIOWIN_API void UnlockWindowsFile(int token) {
  if (token >= 0) close(token);
}

FOLIOWIN_API BOOL AppendWindowsFile(const char* path, const void* data, size_t size) {
  try {
    if (path == nullptr || (data == nullptr && size != 0)) return Fail(ERROR_INVALID_PARAMETER);
    auto file = MapWindowsPath(path);
    if (!file) return Fail(ERROR_INVALID_NAME);
    int fd = open(file->c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return Fail(errno == ELOOP ? ERROR_ACCESS_DENIED : ErrorFromErrno(errno, *file));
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
    if (close(fd) != 0 && err == 0) err = errno;
    return err == 0 ? TRUE : Fail(ErrorFromErrno(err, *file));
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
    if (lstat(file->c_str(), &st) != 0) return Fail(ErrorFromErrno(errno, *file)), INVALID_FILE_ATTRIBUTES;
    if (!S_ISLNK(st.st_mode)) return folio::platform::internal::AttributesFromStat(st);
    struct stat target;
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
    if (stat(file->c_str(), &st) != 0) return Fail(ErrorFromErrno(errno, *file));
    auto* data = static_cast<WIN32_FILE_ATTRIBUTE_DATA*>(info);
    data->dwFileAttributes = AttributesFromStat(st);
    data->ftLastWriteTime = FileTimeFromTimespec(st.st_mtim);
    data->ftCreationTime = data->ftLastWriteTime;
    data->ftLastAccessTime = FileTimeFromTimespec(st.st_atim);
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
    auto file = MapWindowsPath(path);
    if (!file) return Fail(ERROR_INVALID_NAME);
    struct stat st;
    if (stat(file->c_str(), &st) != 0) return Fail(ErrorFromErrno(errno, *file));
    if (S_ISDIR(st.st_mode)) return TRUE;
    mode_t mode = st.st_mode & 07777;
    mode = (attributes & FILE_ATTRIBUTE_READONLY) != 0 ? (mode & ~(S_IWUSR | S_IWGRP | S_IWOTH)) : (mode | S_IWUSR);
    if (chmod(file->c_str(), mode) != 0) return Fail(ErrorFromErrno(errno, *file));
    return TRUE;
  } catch (...) {
    return Fail(ERROR_NOT_ENOUGH_MEMORY);
  }
}

}  // extern "C"
