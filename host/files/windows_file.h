// The host's own writes under the workstation's drives and shares (documents, exported pages): each
// file is replaced whole through the platform's replacement, which reaches its folder one folder at a
// time without following a link and writes a temporary beside it before renaming it into place.
#ifndef FOLIOSET_HOST_FILES_WINDOWS_FILE_H_
#define FOLIOSET_HOST_FILES_WINDOWS_FILE_H_

#include <string>

namespace folio::host {

// Replaces the file at a Windows path with `bytes`, whole or not at all. False with a message naming
// the path and the reason when it cannot (a folder on the way is a link or missing, the file is
// read-only, the name is one Windows rejects); the old file is then as it was.
// A file that is new gets `newFileMode` under the umask.
bool ReplaceFileAt(const std::string& windowsPath, const std::string& bytes, std::string* error,
                   unsigned newFileMode = 0666);

}  // namespace folio::host

#endif  // FOLIOSET_HOST_FILES_WINDOWS_FILE_H_
