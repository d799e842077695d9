/*
 * Checks that a Windows path names a file, replaces the file through the platform call and turns a
 * failure code into a message naming the path.
 */
#include "host/files/windows_file.h"

#include "platform/control.h"
#include "win32/windows.h"

namespace folio::host {

bool ReplaceFileAt(const std::string& windowsPath, const std::string& bytes, std::string* error,
                   unsigned newFileMode) {
  std::string ignored;
  if (error == nullptr) error = &ignored;
  // A trailing separator names a folder, which is refused before any call.
  if (windowsPath.empty() || windowsPath.back() == '\\' || windowsPath.back() == '/')
    return *error = "no file name to write", false;
  const DWORD failed = platform::ReplaceFile(windowsPath, bytes, newFileMode);
  if (failed == ERROR_SUCCESS) return true;
  *error = "cannot write " + windowsPath + ": " + platform::FileErrorText(failed);
  return false;
}

}  // namespace folio::host
