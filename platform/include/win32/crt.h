// The C runtime's file opening as a Windows program has it: fopen on a Windows path. The path is
// mapped like every path of the platform layer (drives, UNC shares, case-insensitive components);
// the FILE is an ordinary C stream, closed with fclose.
#ifndef FOLIOSET_PLATFORM_WIN32_CRT_H_
#define FOLIOSET_PLATFORM_WIN32_CRT_H_

#include <stdio.h>

#include "win32/windows.h"

#ifdef __cplusplus
extern "C" {
#endif

// fopen(path, mode) for a Windows path. NULL with errno set when the file cannot be opened; EINVAL
// for a name Windows rejects.
FOLIOWIN_API FILE* OpenWindowsFile(const char* path, const char* mode);

// Replaces the file at a Windows path with `size` bytes of `data`, whole or not at all: they are
// written to a new file beside it under a name of its own that nobody can guess (created exclusively,
// never through a link, so neither a planted link nor another saver's temporary is ever written
// into), flushed to disk and renamed over the file. A replaced file keeps its mode; a link at the
// file's own name is replaced, not followed. FALSE with the last error set when it cannot (a read-only
// file: ERROR_ACCESS_DENIED); the old file is then as it was and nothing is left beside it.
// What replacements of the same file that were killed left beside it (this machine's whose process is
// gone, anyone's older than an hour) is cleared away first.
FOLIOWIN_API BOOL ReplaceWindowsFile(const char* path, const void* data, size_t size);

// CopyFileA whose source is read through no link: its folders are walked as the writes walk theirs
// (below), and the file is opened without following a link at its name. A link planted at the source
// between a caller's check and this copy is refused with ERROR_STOPPED_ON_SYMLINK (one on the way
// with ERROR_ACCESS_DENIED), and nothing is written. The target is written as CopyFileA writes it.
FOLIOWIN_API BOOL CopyFileNoLinkA(const char* existingFile, const char* newFile, BOOL failIfExists);

// Appends `size` bytes of `data` to the file at a Windows path, making it when missing; a link at that
// name is not followed (ERROR_ACCESS_DENIED). FALSE with the last error set when it cannot.
FOLIOWIN_API BOOL AppendWindowsFile(const char* path, const void* data, size_t size);

// Takes the advisory lock of the file at a Windows path (made empty when missing, never through a
// link), without waiting: every workstation that saves the file takes it around its save, and the
// system drops it when the holder ends. Answers a token for UnlockWindowsFile, or -1 when another
// holds it (ERROR_LOCK_VIOLATION) or the file cannot be made (the last error says why).
FOLIOWIN_API int LockWindowsFile(const char* path);
FOLIOWIN_API void UnlockWindowsFile(int token);

// Writing, replacing and deleting (these calls, CopyFileA, MoveFileA, DeleteFileA, CreateDirectoryA,
// RemoveDirectoryA, SetFileAttributesA, the profile writes, OpenWindowsFile for writing) reach the
// file's folder one folder at a time without following a link, from the drive's or share's folder,
// or from the outermost folder anchored here that holds the path: a folder a setting names, which may
// itself be a link, while every folder below it must be a real folder at the moment of use.
FOLIOWIN_API void AnchorWindowsFolder(const char* folder);

#ifdef __cplusplus
}
#endif

#endif  // FOLIOSET_PLATFORM_WIN32_CRT_H_
