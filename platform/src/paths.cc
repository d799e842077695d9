// Windows paths onto the workstation root: drive letters, shares, separators, case-insensitive names.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <vector>

#include "internal.h"
#include "platform/control.h"
#include "win32/crt.h"

namespace folio::platform {
namespace {

// Shared by all path mapping and guarded by mu. root is the folder under which unmapped drives
// (root/c, root/d, ...) and UNC paths (root/unc/server/share) live. drives and shares override
// those defaults.
struct PathState {
  std::mutex mu;
  std::string root;
  std::set<std::string> anchors;  // Linux folders AnchorWindowsFolder named
  std::map<char, std::string> drives;  // lower-case letter -> Linux folder
  std::map<std::string, std::string> shares;  // "server/share", case folded -> Linux folder
};

std::string StripTrailingSlashes(std::string dir) {
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

std::string DefaultRoot() {
  // A non-empty FOLIO_ROOT wins. Otherwise the root is the current folder plus "/folioroot".
  if (const char* env = std::getenv("FOLIO_ROOT"); env != nullptr && *env != '\0') {
    return StripTrailingSlashes(env);
  }
  char cwd[4096];
  // If getcwd fails, for example on a path longer than 4096 bytes, the root becomes "./folioroot".
  std::string base = getcwd(cwd, sizeof cwd) != nullptr ? std::string(cwd) : std::string(".");
  return StripTrailingSlashes(base) + "/folioroot";
}

PathState& Paths() {
  // Built on the first call; the static initialization runs only once, even with threads.
  static PathState* state = [] {
    auto* s = new PathState;
    s->root = DefaultRoot();
    return s;
  }();
  return *state;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Windows drops trailing dots and blanks of a path component ("name. " is "name"); a wildcard
// pattern keeps them, as "*." means names without an extension.
std::string StripComponent(std::string part) {
  // "." and ".." are returned as they are so the caller can treat them as navigation. "name. "
  // becomes "name", while "..." strips to "" and the caller then drops it.
  if (part == "." || part == ".." || part.find_first_of("*?") != std::string::npos) return part;
  while (!part.empty() && (part.back() == '.' || part.back() == ' ')) part.pop_back();
  return part;
}

// The entry of `dir` whose name equals `name` ignoring case; the exact name first, then the first in
// byte order so that the choice does not depend on the order the folder lists its entries.
std::optional<std::string> FindEntry(const std::string& dir, const std::string& name) {
  struct stat st;
  // Trying the exact name first skips the folder scan when the case already matches. lstat does
  // not follow links, so a dangling link still counts as found.
  if (lstat((dir + "/" + name).c_str(), &st) == 0) return name;
  DIR* d = opendir(dir.c_str());
  // std::nullopt both when the folder cannot be opened and when no entry matches.
  if (d == nullptr) return std::nullopt;
  std::optional<std::string> best;
  while (dirent* e = readdir(d)) {
    std::string candidate = e->d_name;
    if (candidate == "." || candidate == "..") continue;
    // For the name "Readme", with "readme" and "README" both present, "README" wins because 'R'
    // (0x52) sorts before 'r' (0x72).
    if (internal::EqualsIgnoreCase(candidate, name) && (!best || candidate < *best)) best = candidate;
  }
  closedir(d);
  return best;
}

}  // namespace

namespace internal {

char FoldCase(char c) {
  auto u = static_cast<unsigned char>(c);
  // ASCII capitals move up by 32: 'A' (0x41) becomes 'a' (0x61).
  if (u >= 'A' && u <= 'Z') return static_cast<char>(u + 32);
  // Code page 1252 capitals: À..Þ except ×, and Š Œ Ž Ÿ.
  if (u >= 0xC0 && u <= 0xDE && u != 0xD7) return static_cast<char>(u + 32);
  // The three listed capitals 0x8A, 0x8C and 0x8E fold 16 up, and 0x9F folds to 0xFF, as the
  // comment above names.
  if (u == 0x8A || u == 0x8C || u == 0x8E) return static_cast<char>(u + 16);
  if (u == 0x9F) return static_cast<char>(0xFF);
  return c;
}

bool EqualsIgnoreCase(const std::string& a, const std::string& b) {
  // Compares byte by byte after folding; strings of different lengths never match.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (FoldCase(a[i]) != FoldCase(b[i])) return false;
  }
  return true;
}

void ResetPaths() {
  PathState& s = Paths();
  std::lock_guard lock(s.mu);
  // The root is read from the environment again, so a SetRoot call does not survive a reset.
  s.root = DefaultRoot();
  s.drives.clear();
  s.shares.clear();
  s.anchors.clear();
}

bool IsAnchor(const std::string& linuxDir) {
  PathState& s = Paths();
  std::lock_guard lock(s.mu);
  return s.anchors.count(linuxDir) != 0;
}

void Anchor(const std::string& linuxDir) {
  // The settings name a handful of folders; a bound keeps a caller that anchors made-up folders from
  // growing the set without end (a folder not anchored is walked from its drive, which is stricter).
  constexpr size_t kMostAnchors = 1024;
  PathState& s = Paths();
  std::lock_guard lock(s.mu);
  // Once the bound is reached, further anchors are dropped without any error.
  if (s.anchors.size() < kMostAnchors) s.anchors.insert(linuxDir);
}

std::string FoldName(const std::string& name) {
  std::string folded = name;
  for (char& c : folded) c = FoldCase(c);
  return folded;
}

// Turns a Windows path into a Linux base folder plus one Linux name per component. It returns
// std::nullopt only for rejected characters or misplaced wildcards. A missing file still maps,
// since creating files needs that.
std::optional<MappedPath> MapWindowsPathParts(const std::string& path, bool allowWildcards) {
  std::string base;
  size_t pos = 0;
  size_t minDepth = 0;  // components ".." cannot remove (the server and share of a UNC path)
  {
    PathState& s = Paths();
    std::lock_guard lock(s.mu);
    if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
      // For UNC paths the server and share stay as the first two components, and ".." cannot
      // remove them.
      base = s.root + "/unc";
      pos = 2;
      minDepth = 2;
    } else {
      // A path without a drive letter goes on drive C, and there is no current folder: "foo\bar"
      // maps to root/c/foo/bar.
      char drive = 'c';
      if (path.size() >= 2 && IsLetter(path[0]) && path[1] == ':') {
        drive = FoldCase(path[0]);
        pos = 2;
      }
      auto mapped = s.drives.find(drive);
      // An unmapped drive lies under the root: "D:\x" maps to root/d/x.
      base = mapped != s.drives.end() ? mapped->second : s.root + "/" + std::string(1, drive);
    }
  }

  std::vector<std::string> parts;
  std::string current;
  auto flush = [&]() -> bool {
    std::string part = StripComponent(current);
    current.clear();
    if (part.empty() || part == ".") return true;
    if (part == "..") {
      // ".." never climbs above the base: "C:\..\a" maps to root/c/a.
      if (parts.size() > minDepth) parts.pop_back();
      return true;
    }
    parts.push_back(part);
    return true;
  };
  for (size_t i = pos; i < path.size(); ++i) {
    char c = path[i];
    auto u = static_cast<unsigned char>(c);
    if (IsSeparator(c)) {
      flush();
      continue;
    }
    // Control characters and "<>|: are refused, including a second colon as in "C:a:b".
    if (u < 0x20 || c == '"' || c == '<' || c == '>' || c == '|' || c == ':') return std::nullopt;
    if (c == '*' || c == '?') {
      if (!allowWildcards) return std::nullopt;
      // Wildcards only in the last component.
      for (size_t j = i + 1; j < path.size(); ++j) {
        // "a\b*" is accepted, but "a*\b" is refused.
        if (IsSeparator(path[j])) return std::nullopt;
      }
    }
    current += c;
  }
  flush();
  // A UNC path with fewer than two components, such as "\\srv", clamps minDepth so the share
  // lookup below is skipped.
  if (minDepth > parts.size()) minDepth = parts.size();
  // A share mapped to a folder of its own (MapShare) stands for its server and share names.
  if (minDepth == 2 && parts.size() >= 2) {
    PathState& s = Paths();
    std::lock_guard lock(s.mu);
    // Shares are stored under their folded "server/share" key, so lookup ignores case. A match
    // replaces both components with the share's folder.
    auto mapped = s.shares.find(FoldName(parts[0] + "/" + parts[1]));
    if (mapped != s.shares.end()) {
      base = mapped->second;
      parts.erase(parts.begin(), parts.begin() + 2);
    }
  }

  MappedPath mapped;
  mapped.base = base;
  std::string result = base;
  bool exists = true;
  for (const std::string& part : parts) {
    bool wild = part.find_first_of("*?") != std::string::npos;
    std::string name = part;
    // Each component takes the on-disk spelling found by FindEntry. After the first missing one,
    // the rest keep the caller's spelling, since nothing beneath can exist. Wildcard components
    // are always kept as written.
    if (exists && !wild) {
      if (auto found = FindEntry(result, part)) {
        name = *found;
      } else {
        exists = false;
      }
    }
    result += "/" + name;
    mapped.names.push_back(name);
  }
  return mapped;
}

std::string MappedPath::Joined() const {
  std::string path = base;
  for (const std::string& name : names) path += "/" + name;
  return path;
}

std::optional<std::string> MapWindowsPath(const std::string& path, bool allowWildcards) {
  auto mapped = MapWindowsPathParts(path, allowWildcards);
  if (!mapped) return std::nullopt;
  return mapped->Joined();
}

bool IsDriveOrShareRoot(const std::string& linuxDir) {
  std::string dir = StripTrailingSlashes(linuxDir);
  PathState& s = Paths();
  std::lock_guard lock(s.mu);
  for (const auto& [letter, folder] : s.drives) {
    if (StripTrailingSlashes(folder) == dir) return true;
  }
  for (const auto& [name, folder] : s.shares) {
    if (StripTrailingSlashes(folder) == dir) return true;
  }
  const std::string& root = s.root;
  // A drive folder is exactly root, '/', and one letter: with root "/r", "/r/c" has size 4 == 2 +
  // 2.
  if (dir.size() == root.size() + 2 && dir.compare(0, root.size(), root) == 0 && dir[root.size()] == '/' &&
      IsLetter(dir.back())) {
    return true;
  }
  std::string unc = root + "/unc/";
  if (dir.compare(0, unc.size(), unc) == 0) {
    std::string rest = dir.substr(unc.size());
    size_t slash = rest.find('/');
    // Exactly two names must follow unc/: "srv/share" is true, while "srv" and "srv/share/x" are
    // false.
    return slash != std::string::npos && slash > 0 && rest.find('/', slash + 1) == std::string::npos;
  }
  return false;
}

}  // namespace internal

void SetRoot(const std::string& dir) {
  PathState& s = Paths();
  std::lock_guard lock(s.mu);
  s.root = StripTrailingSlashes(dir);
}

const std::string& Root() {
  PathState& s = Paths();
  std::lock_guard lock(s.mu);
  return s.root;
}

void MapDrive(char letter, const std::string& dir) {
  PathState& s = Paths();
  std::lock_guard lock(s.mu);
  // Because the letter is folded, 'D' and 'd' are the same entry; a later mapping replaces an
  // earlier one.
  s.drives[internal::FoldCase(letter)] = StripTrailingSlashes(dir);
}

bool MapShare(const std::string& server, const std::string& share, const std::string& dir) {
  // '=' and ',' are refused along with the Windows-reserved characters, since FOLIO_DRIVES uses
  // them as delimiters.
  auto valid = [](const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("\\/:*?\"<>|=,") == std::string::npos;
  };
  if (!valid(server) || !valid(share) || dir.empty()) return false;
  PathState& s = Paths();
  std::lock_guard lock(s.mu);
  s.shares[internal::FoldName(server + "/" + share)] = StripTrailingSlashes(dir);
  return true;
}

bool MapDrivesFromEnv() {
  // The format is a comma-separated list of "X=DIR" or "\\server\share=DIR". An unset variable
  // counts as success.
  const char* env = std::getenv("FOLIO_DRIVES");
  if (env == nullptr) return true;
  std::string text = env;
  size_t start = 0;
  while (start <= text.size()) {
    size_t comma = text.find(',', start);
    // Empty items, as in "d=/x,,e=/y", are skipped below.
    std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (item.size() >= 2 && IsSeparator(item[0]) && IsSeparator(item[1])) {
      // \\server\share=DIR (or //server/share=DIR)
      size_t equals = item.find('=');
      if (equals == std::string::npos) return false;
      // "\\srv\pub=/data" gives the name "srv\pub", which splits into server "srv" and share
      // "pub".
      std::string name = item.substr(2, equals - 2);
      size_t separator = name.find_first_of("\\/");
      if (separator == std::string::npos) return false;
      if (!MapShare(name.substr(0, separator), name.substr(separator + 1), item.substr(equals + 1)))
        return false;
    } else if (!item.empty()) {
      // At least one character of folder is required, so "d=" fails. Items before a failing one
      // stay mapped.
      if (item.size() < 3 || !IsLetter(item[0]) || item[1] != '=') return false;
      MapDrive(item[0], item.substr(2));
    }
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return true;
}

std::string MapPath(const std::string& windowsPath) {
  // Gives an empty string when the path is rejected.
  return internal::MapWindowsPath(windowsPath).value_or(std::string());
}

namespace internal {
bool IsMappedDrive(char letter) {
  PathState& s = Paths();
  std::lock_guard lock(s.mu);
  return s.drives.count(FoldCase(letter)) != 0;
}
}  // namespace internal

}  // namespace folio::platform

extern "C" FOLIOWIN_API UINT WINAPI GetDriveTypeA(LPCSTR rootPath) {
  using namespace folio::platform;
  try {
    // A null root means "C:\".
    std::string root = rootPath != nullptr ? rootPath : "C:\\";
    // Every UNC root counts as remote, and so does any drive the caller mapped. Other drives are
    // fixed when their folder exists.
    if (root.size() >= 2 && IsSeparator(root[0]) && IsSeparator(root[1])) return DRIVE_REMOTE;
    if (root.size() < 2 || !IsLetter(root[0]) || root[1] != ':') return DRIVE_NO_ROOT_DIR;
    if (internal::IsMappedDrive(root[0])) return DRIVE_REMOTE;
    struct stat st;
    std::string folder = MapPath(root.substr(0, 2) + "\\");
    return !folder.empty() && stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? DRIVE_FIXED
                                                                                    : DRIVE_NO_ROOT_DIR;
  } catch (...) {
    return DRIVE_UNKNOWN;
  }
}

extern "C" FOLIOWIN_API DWORD WINAPI GetFullPathNameA(LPCSTR fileName, DWORD bufferLength, LPSTR buffer,
                                                      LPSTR* filePart) {
  using namespace folio::platform;
  try {
    // The comma form returns 0 after setting the last error.
    if (fileName == nullptr || *fileName == '\0') return internal::Fail(ERROR_INVALID_PARAMETER), 0;
    std::string path = fileName;
    std::string prefix;
    size_t pos = 0, minDepth = 0;
    if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
      prefix = "\\\\";
      pos = 2;
      minDepth = 2;  // the server and the share
    } else if (path.size() >= 2 && IsLetter(path[0]) && path[1] == ':') {
      // The drive letter is upper-cased. A path without a drive gets "C:\", the same choice
      // MapWindowsPathParts makes.
      prefix = std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(path[0])))) + ":\\";
      pos = 2;
    } else {
      prefix = "C:\\";
    }
    std::vector<std::string> parts;
    std::string current;
    auto flush = [&] {
      std::string part = StripComponent(current);
      current.clear();
      if (part.empty() || part == ".") return;
      if (part == "..") {
        // Clamped like MapWindowsPathParts, so ".." cannot climb over the drive, or over the
        // server and share.
        if (parts.size() > minDepth) parts.pop_back();
        return;
      }
      parts.push_back(part);
    };
    for (size_t i = pos; i < path.size(); ++i) {
      if (IsSeparator(path[i])) {
        flush();
      } else {
        current += path[i];
      }
    }
    flush();
    std::string full = prefix;
    size_t lastName = std::string::npos;
    for (size_t i = 0; i < parts.size(); ++i) {
      if (i > 0) full += "\\";
      lastName = full.size();
      full += parts[i];
    }
    // When the buffer is too small or null, the result is the size needed including the
    // terminator; success returns the length without it. "c:\a\..\b.txt" becomes "C:\b.txt",
    // returns 8, and sets filePart to "b.txt".
    if (full.size() + 1 > bufferLength || buffer == nullptr) return static_cast<DWORD>(full.size() + 1);
    std::memcpy(buffer, full.c_str(), full.size() + 1);
    // filePart is null when no component remains, as for "C:".
    if (filePart != nullptr) *filePart = lastName == std::string::npos ? nullptr : buffer + lastName;
    return static_cast<DWORD>(full.size());
  } catch (...) {
    return internal::Fail(ERROR_NOT_ENOUGH_MEMORY), 0;
  }
}

extern "C" FOLIOWIN_API void AnchorWindowsFolder(const char* folder) {
  try {
    if (folder == nullptr) return;
    auto mapped = folio::platform::internal::MapWindowsPath(folder);
    // Records the mapped Linux folder for IsAnchor. Rejected paths and thrown errors are ignored
    // without a word.
    if (mapped) folio::platform::internal::Anchor(*mapped);
  } catch (...) {
  }
}
