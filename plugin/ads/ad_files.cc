#include "plugin/ads/ad_files.h"

#include "plugin/base/safe_paths.h"
#include "plugin/base/shared_routines.h"
#include "win32/windows.h"

namespace folio {

bool FileExists(const std::string& windowsPath) {
  DWORD attributes = GetFileAttributesA(windowsPath.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool FileWriteTime(const std::string& windowsPath, uint32_t* low, uint32_t* high) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExA(windowsPath.c_str(), GetFileExInfoStandard, &data)) return false;
  *low = data.ftLastWriteTime.dwLowDateTime;
  *high = data.ftLastWriteTime.dwHighDateTime;
  return true;
}

std::string FindAdPicture(const std::string& folder, const std::string& name) {
  // A name with wildcards of its own would match other ads' pictures.
  // The name comes from the plan's record: it must name a file in the folder.
  if (!IsSafeName(name)) return std::string();
  // "name.*" stands for the name itself too, as on Windows.
  if (FileExists(PathUnder(folder, {name}))) return name;
  WIN32_FIND_DATAA found{};
  HANDLE search = FindFirstFileA((PathUnder(folder, {name}) + ".*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return std::string();
  std::string picture;
  do {
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) picture = found.cFileName;
  } while (picture.empty() && FindNextFileA(search, &found));
  FindClose(search);
  return picture;
}

}  // namespace folio
