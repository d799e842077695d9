// FindFirstFileA / FindNextFileA / FindClose and Windows wildcard matching.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <set>
#include <vector>

#include "internal.h"
#include "platform/control.h"

namespace folio::platform {
namespace {

// '*' any run of characters, '?' exactly one, letters ignoring case.
bool MatchPlain(const char* p, const char* n) {
  // Greedy match with one backtrack point: starP is the pattern just after the last '*' and starN
  // the name position that star began at; on a mismatch the star swallows one more name character
  // and the pattern resumes after it. For "a*c" against "abbc": 'a' matches, '*' sets starN at
  // "bbc", 'c' fails on 'b' twice (starN moves to "bc", then "c"), then matches.
  const char* starP = nullptr;
  const char* starN = nullptr;
  while (*n != '\0') {
    if (*p == '*') {
      starP = ++p;
      starN = n;
    } else if (*p == '?' || (*p != '\0' && internal::FoldCase(*p) == internal::FoldCase(*n))) {
      ++p;
      ++n;
    } else if (starP != nullptr) {
      p = starP;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (*p == '*') ++p;
  return *p == '\0';
}

// A snapshot of the matches taken when the search starts; files added or removed afterwards are
// not seen. next indexes the entry FindNextFileA hands out next.
struct FindState {
  std::vector<WIN32_FIND_DATAA> entries;
  size_t next = 0;
};

std::mutex& FindMutex() {
  static std::mutex mu;
  return mu;
}
// Registry of live handles, kept under FindMutex: a handle is dereferenced only after it is found
// here, so an unknown or already closed handle fails with ERROR_INVALID_HANDLE. The set is
// allocated once and never destroyed.
std::set<FindState*>& OpenFinds() {
  static auto* finds = new std::set<FindState*>;
  return *finds;
}

// stat follows links. An entry is dropped when stat fails (for example a name removed after
// readdir) or when the name plus its terminator would not fit cFileName.
bool Fill(const std::string& dir, const std::string& name, WIN32_FIND_DATAA* data) {
  struct stat st;
  if (stat((dir + "/" + name).c_str(), &st) != 0) return false;
  if (name.size() >= MAX_PATH) return false;
  std::memset(data, 0, sizeof *data);
  data->dwFileAttributes = internal::AttributesFromStat(st);
  data->ftLastWriteTime = internal::FileTimeFromTimespec(st.st_mtim);
  // Set to the last write time.
  data->ftCreationTime = data->ftLastWriteTime;
  data->ftLastAccessTime = internal::FileTimeFromTimespec(st.st_atim);
  // Folders report size 0. Split into two 32-bit halves: 5,000,000,000 gives high 1 and low
  // 705,032,704.
  uint64_t size = S_ISDIR(st.st_mode) ? 0 : static_cast<uint64_t>(st.st_size);
  data->nFileSizeHigh = static_cast<DWORD>(size >> 32);
  data->nFileSizeLow = static_cast<DWORD>(size & 0xFFFFFFFFu);
  std::memcpy(data->cFileName, name.c_str(), name.size() + 1);
  return true;
}

HANDLE FindFirstImpl(LPCSTR pattern, LPWIN32_FIND_DATAA data) {
  if (pattern == nullptr || data == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  auto mapped = internal::MapWindowsPath(pattern, /*allowWildcards=*/true);
  if (!mapped) {
    SetLastError(ERROR_INVALID_NAME);
    return INVALID_HANDLE_VALUE;
  }
  size_t slash = mapped->find_last_of('/');
  std::string dir = slash == std::string::npos ? std::string(".") : mapped->substr(0, slash);
  std::string wildcard = slash == std::string::npos ? *mapped : mapped->substr(slash + 1);
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) {
    // A missing folder, or a path component that is not a folder, is reported as
    // ERROR_PATH_NOT_FOUND.
    SetLastError(errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : internal::ErrorFromErrno(errno, dir));
    return INVALID_HANDLE_VALUE;
  }
  std::vector<std::string> names;
  while (dirent* e = readdir(d)) {
    std::string name = e->d_name;
    // readdir's own dot entries are skipped here and added back below only where they belong.
    if (name == "." || name == "..") continue;
    if (MatchesWildcard(wildcard, name)) names.push_back(name);
  }
  closedir(d);
  // Byte order, so results do not depend on readdir's order.
  std::sort(names.begin(), names.end());
  if (!internal::IsDriveOrShareRoot(dir)) {
    // ".." is inserted at the front first, then "." ahead of it, giving ".", "..", then the sorted
    // names. A drive or share folder gets neither.
    for (const char* dots : {"..", "."}) {
      if (MatchesWildcard(wildcard, dots)) names.insert(names.begin(), dots);
    }
  }
  auto* state = new FindState;
  for (const std::string& name : names) {
    WIN32_FIND_DATAA entry;
    if (Fill(dir, name, &entry)) state->entries.push_back(entry);
  }
  // Only entries that Fill accepted count; none left is ERROR_FILE_NOT_FOUND.
  if (state->entries.empty()) {
    delete state;
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  *data = state->entries[0];
  // Entry 0 is returned now, so FindNextFileA starts at 1. The handle is registered only once it
  // is fully built.
  state->next = 1;
  std::lock_guard lock(FindMutex());
  OpenFinds().insert(state);
  return state;
}

}  // namespace

bool MatchesWildcard(const std::string& pattern, const std::string& name) {
  // "*.*" and "name.*" also match names without a dot; "*." (a pattern ending in a dot) matches only
  // names without a dot.
  if (pattern.size() >= 2 && pattern.compare(pattern.size() - 2, 2, ".*") == 0) {
    if (MatchPlain(pattern.c_str(), name.c_str())) return true;
    return name.find('.') == std::string::npos &&
           MatchPlain(pattern.substr(0, pattern.size() - 2).c_str(), name.c_str());
  }
  // A pattern of dots only skips this case and is matched plainly; "abc.." has stem "abc" and
  // matches "ABC" but not "abc.txt".
  if (!pattern.empty() && pattern.back() == '.' && pattern.find_first_not_of('.') != std::string::npos) {
    std::string stem = pattern.substr(0, pattern.find_last_not_of('.') + 1);
    return name.find('.') == std::string::npos && MatchPlain(stem.c_str(), name.c_str());
  }
  return MatchPlain(pattern.c_str(), name.c_str());
}

}  // namespace folio::platform

extern "C" {

FOLIOWIN_API HANDLE WINAPI FindFirstFileA(LPCSTR pattern, LPWIN32_FIND_DATAA data) {
  try {
    // Allocation failures while building the search escape as exceptions and are reported here as
    // ERROR_NOT_ENOUGH_MEMORY.
    return folio::platform::FindFirstImpl(pattern, data);
  } catch (...) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return INVALID_HANDLE_VALUE;
  }
}

FOLIOWIN_API BOOL WINAPI FindNextFileA(HANDLE find, LPWIN32_FIND_DATAA data) {
  using namespace folio::platform;
  // The lock is held across the lookup and the copy, so FindClose cannot delete the state in
  // between.
  std::lock_guard lock(FindMutex());
  auto* state = static_cast<FindState*>(find);
  if (data == nullptr || OpenFinds().count(state) == 0) return internal::Fail(ERROR_INVALID_HANDLE);
  // Once exhausted, every later call fails the same way; the handle stays open until FindClose.
  if (state->next >= state->entries.size()) return internal::Fail(ERROR_NO_MORE_FILES);
  *data = state->entries[state->next++];
  return TRUE;
}

FOLIOWIN_API BOOL WINAPI FindClose(HANDLE find) {
  using namespace folio::platform;
  std::lock_guard lock(FindMutex());
  auto* state = static_cast<FindState*>(find);
  // A second close of the same handle fails, because the first removed it from the registry.
  if (OpenFinds().erase(state) == 0) return internal::Fail(ERROR_INVALID_HANDLE);
  delete state;
  return TRUE;
}

}  // extern "C"
