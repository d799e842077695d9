#include "host/files/windows_file.h"

#include "platform/control.h"
#include "win32/windows.h"

namespace folio::host {

namespace {

std::string Reason(DWORD error) {
  switch (error) {
    case ERROR_INVALID_NAME:
      return "the name is not one a file can have";
    case ERROR_PATH_NOT_FOUND:
      return "a folder on the way is missing";
    case ERROR_ACCESS_DENIED:
      return "access denied (a read-only file, a folder at its name, or a link at a folder on the way)";
    case ERROR_DISK_FULL:
      return "the disk is full";
    default:
      return "error " + std::to_string(error);
  }
}

}  // namespace

bool ReplaceFileAt(const std::string& windowsPath, const std::string& bytes, std::string* error,
                   unsigned newFileMode) {
  std::string ignored;
  if (error == nullptr) error = &ignored;
  if (windowsPath.empty() || windowsPath.back() == '\\' || windowsPath.back() == '/')
    return *error = "no file name to write", false;
  const DWORD failed = platform::ReplaceFile(windowsPath, bytes, newFileMode);
  if (failed == ERROR_SUCCESS) return true;
  *error = "cannot write " + windowsPath + ": " + Reason(failed);
  return false;
}

}  // namespace folio::host
