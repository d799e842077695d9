#include "plugin/base/safe_paths.h"

#include <algorithm>
#include <cctype>

#include "win32/crt.h"
#include "win32/windows.h"

namespace folio {

namespace {

constexpr size_t kLongestName = 255;

// The whole path as Windows makes it; empty when it cannot be made.
std::string FullPath(const std::string& path) {
  if (path.empty() || path.find('\0') != std::string::npos) return std::string();
  std::string buffer(MAX_PATH, '\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    DWORD n = GetFullPathNameA(path.c_str(), static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
    if (n == 0) return std::string();
    if (n < buffer.size()) return buffer.substr(0, n);
    buffer.assign(n, '\0');
  }
  return std::string();
}

bool SameNoCase(char a, char b) {
  return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}

}  // namespace

bool IsSafeName(std::string_view name) {
  if (name.empty() || name.size() > kLongestName) return false;
  if (name.find_first_not_of(". ") == std::string_view::npos) return false;
  return std::none_of(name.begin(), name.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || c == '\\' || c == '/' || c == ':' || c == '<' || c == '>' || c == '"' || c == '|' ||
           c == '?' || c == '*';
  });
}

bool LiesUnder(const std::string& folder, const std::string& path) {
  std::string root = FullPath(folder), whole = FullPath(path);
  if (root.empty() || whole.empty()) return false;
  if (root.back() != '\\') root += '\\';
  if (whole.size() <= root.size() || !std::equal(root.begin(), root.end(), whole.begin(), SameNoCase))
    return false;
  // A link planted at a folder between the root and the last name would carry the path elsewhere
  // (the last name's own link is replaced or removed by the file operations, never followed).
  for (size_t at = whole.find('\\', root.size()); at != std::string::npos; at = whole.find('\\', at + 1)) {
    const DWORD attributes = GetFileAttributesA(whole.substr(0, at).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
      return false;
  }
  return true;
}

std::string PathUnder(const std::string& folder, std::initializer_list<std::string_view> names) {
  std::string path = folder;
  while (path.size() > 1 && path.back() == '\\' && path[path.size() - 2] != ':') path.pop_back();
  for (std::string_view name : names) {
    if (!IsSafeName(name)) return std::string();
    if (path.empty() || path.back() != '\\') path += '\\';
    path += name;
  }
  if (!LiesUnder(folder, path)) return std::string();
  // The file is written, replaced or deleted later: from this folder on, the platform follows no
  // link, so a link planted below it after this check still leads nowhere.
  AnchorWindowsFolder(folder.c_str());
  return path;
}

std::string UnsafePathMessage(const std::string& what, const std::string& name) {
  std::string shown;
  for (char c : name.substr(0, 80)) shown += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
  return "The name \"" + shown + "\" is not a file name in its folder. " + what + " is not written.";
}

}  // namespace folio
