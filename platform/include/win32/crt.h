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

#ifdef __cplusplus
}
#endif

#endif  // FOLIOSET_PLATFORM_WIN32_CRT_H_
